#pragma once
// The few folder operations the program makes (listing a folder, making
// one, removing a file), with paths of any length: on Windows through the
// system's wide calls and the long form of a path (LongPath.h), which the
// standard library's own do not read right.
#include <filesystem>
#include <vector>

namespace velkin {

struct FolderEntry {
    std::filesystem::path name;  // the name alone
    bool folder = false;
};

// What the folder holds ("." and ".." aside); empty when it cannot be listed.
std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder);

// Makes the folder and the folders above it that are missing; true when it
// is a folder afterwards.
bool MakeFolders(const std::filesystem::path& folder);

// Removes a file (never a folder); true when it went.
bool RemoveFile(const std::filesystem::path& file);

}  // namespace velkin
