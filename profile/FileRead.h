#pragma once
// Reading a profile file: what the file system says of it in one metadata
// query (kind, read-only, the stamp that tells one state of the file from
// another), and its whole content with the stamp that belongs to it.
#include <cstdint>
#include <filesystem>
#include <string>

namespace velkin {

// No profile comes near this; a larger file is refused for reading and writing.
inline constexpr std::uint64_t kMaxProfileSize = std::uint64_t{16} << 20;

// Changes whenever the file's content may have changed, as far as the system
// shows it cheaply:
// - natively: size, modification and inode change times (nanoseconds), device
//   and inode. The change time moves with every write, also one that restores
//   the old modification time, and a replacement brings another inode.
// - on Windows: size, last-write, change and creation times (100 ns units),
//   from the same query the system answers GetFileAttributesEx with.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    std::uint64_t device = 0;
    std::uint64_t identity = 0;  // the inode natively; the creation time on Windows

    bool operator==(const FileStamp&) const = default;

    // True when a change may follow without the stamp showing it, so that
    // the next look compares the bytes: the file changed less than two
    // seconds before `now` on a file system whose times have whole-second
    // resolution (FAT, some shares), or, unless the change was our own write,
    // less than a clock tick or two (50 ms) before.
    bool Unsettled(std::int64_t now, bool ownWrite) const;
};

// The present time on the clock the stamps use.
std::int64_t StampClockNow();

enum class FileKind { Missing, Regular, Folder, Other, Unreachable };

struct FileFacts {
    FileKind kind = FileKind::Missing;
    bool readOnly = false;  // by its read-only attribute or mode
    FileStamp stamp;
};

// One metadata query, following links. Unreachable when the system refuses
// to say (a folder on the way cannot be searched, a broken share).
FileFacts Examine(const std::filesystem::path& path);

enum class ReadResult { Ok, Missing, TooLarge, Unreadable };

// The whole file, in one allocation of its size, and the stamp of those
// bytes (taken from the open file before and after the read; read again when
// the two differ). TooLarge past kMaxProfileSize, and then nothing is read.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes, FileStamp& stamp);

}  // namespace velkin
