#pragma once
// Reading a profile file: what the file system says of it in one metadata
// query (kind, read-only, the stamp that tells one state of the file from
// another), and its whole content with the stamp that belongs to it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

    // True when a file whose bytes end inside a line may still be in the
    // middle of being written: it changed less than kWriterPause before
    // `now` (two seconds on a file system of whole-second times). A game
    // writes its profile in one go; a pause this long within one write is
    // taken for its end.
    bool MayBeMidWrite(std::int64_t now) const;
};

// See FileStamp::MayBeMidWrite, in milliseconds.
inline constexpr int kWriterPauseMs = 250;

// The present time on the clock the stamps use.
std::int64_t StampClockNow();

enum class FileKind { Missing, Regular, Folder, Other, Unreachable };

struct FileFacts {
    FileKind kind = FileKind::Missing;
    bool readOnly = false;  // by its read-only attribute or mode
    FileStamp stamp;
    // What a replacement carries over to the new file (AtomicReplace.h): on
    // Windows the attributes; natively the mode, owner and group. A change
    // of any of them moves the stamp's change time.
    std::uint32_t attributes = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// One metadata query, following links. Unreachable when the system refuses
// to say (a folder on the way cannot be searched, a broken share).
FileFacts Examine(const std::filesystem::path& path);

// The same query without following a link: `link` tells that path is a
// symbolic link (on Windows also a junction or another reparse point), and
// then the facts are not to be used.
FileFacts ExamineNoFollow(const std::filesystem::path& path, bool& link);

enum class ReadResult {
    Ok,
    Missing,
    TooLarge,
    NotAFile,  // a folder, a pipe, a socket or a device: refused before any wait
    Busy,      // another program is writing it (it kept changing, or holds it open to write)
    Unreadable,
};

// The whole file, in one allocation of its size, and the stamp of those
// bytes (taken from the open file before and after the read; read again when
// the two differ). TooLarge past kMaxProfileSize, and then nothing is read.
// The open never blocks: natively it does not wait for a pipe's writer, and
// the kind of file is checked on the open descriptor before any read. On
// Windows the file is opened with a share mode that refuses a writer, so a
// program writing it in place cannot be caught in the middle: while one
// holds it open to write, the read fails at once with Busy.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes, FileStamp& stamp);

// Whether the file holds exactly `bytes` (and, when given, has `stamp` before
// and after the reading), read in pieces: no copy of a large file is made.
// For a file that changed within a clock tick, whose stamp cannot tell one
// rewrite of the same size from another.
bool HoldsExactly(const std::filesystem::path& path, std::string_view bytes,
                  const FileStamp* stamp);

// Told of every read of a file's bytes: a whole content taken (ReadWholeFile)
// or a comparison (HoldsExactly, FileHold::Holds). Tests count through it how
// often a command reads each file; the program installs none.
class FileReadObserver {
public:
    virtual void Read(const std::filesystem::path& path, bool whole) = 0;

protected:
    ~FileReadObserver() = default;
};
// Installs observer (null: none) and gives the one it replaces.
FileReadObserver* ObserveFileReads(FileReadObserver* observer);
// Tells the observer, if any, of a read.
void NoteFileRead(const std::filesystem::path& path, bool whole);

// A last look at a file just before it is replaced, held until released
// where the system allows it: on Windows through a handle that shares
// reading and deletion but not writing, so that from the look until the
// rename no program can open the file to write in place (a rename over it
// still works); natively a plain look. `busy` when a program holds the file
// open to write at the moment of the look (Windows only).
class FileHold {
public:
    explicit FileHold(const std::filesystem::path& path);
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    const FileFacts& Facts() const { return m_facts; }
    bool Busy() const { return m_busy; }
    // Whether the file holds exactly `bytes` and still has the stamp the
    // look saw (HoldsExactly); on Windows read through the handle held, so
    // no writer can come between. Asked once per hold.
    bool Holds(std::string_view bytes);
    // Lets writers in again (before the rename, when the system refuses to
    // replace a file that is held).
    void Release();

private:
    FileFacts m_facts;
    bool m_busy = false;
#ifdef _WIN32
    void* m_handle = nullptr;  // the HANDLE held
    bool m_compared = false;   // its bytes were read
#else
    std::filesystem::path m_path;
#endif
};

}  // namespace velkin
