#pragma once
// The list of recently opened files as the File menu shows it: newest first,
// each file once, at most kMaxRecentFiles (the settings file keeps it).
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace velkin {

// Puts path first; an entry naming the same file (ASCII letter case and the
// kind of slash aside, as Windows names files) goes, and so does the oldest
// beyond the limit.
void AddRecentFile(std::vector<std::filesystem::path>& files, const std::filesystem::path& path);
void RemoveRecentFile(std::vector<std::filesystem::path>& files, const std::filesystem::path& path);

// "&1 C:\Games\...\UserData\Player.plr": the menu text of the entry at
// index (0 for the first), UTF-8. A path longer than maxLength characters
// loses characters in the middle, for "...", keeping its beginning and its
// file name (never half a character); an '&' of the path is doubled so that
// it shows.
std::string RecentFileMenuText(std::size_t index, const std::filesystem::path& path,
                               std::size_t maxLength = 60);

}  // namespace velkin
