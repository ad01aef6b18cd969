#pragma once
// What the editor watches of the open profile: whether it is there, its size
// and time stamp (a write by another program changes them), and whether it
// can be written.
#include <cstdint>
#include <string>

struct FileState {
    bool exists = false;
    std::uint64_t size = 0;
    std::uint64_t written = 0;  // last write time, in 100 ns steps
    bool readOnlyAttribute = false;

    // Same content, as far as the stamp can tell.
    bool SameStamp(const FileState& other) const {
        return exists == other.exists && size == other.size && written == other.written;
    }
};

// One metadata query: cheap enough for a timer.
FileState ProbeFile(const std::string& path);

// True when the file exists and cannot be opened for writing: its read-only
// attribute, or permissions that refuse it. A file another program holds
// open counts as writable: that passes.
bool CannotBeWritten(const std::string& path);
