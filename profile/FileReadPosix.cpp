// Reading, natively: stat for the stamp, and the bytes read through one
// descriptor whose fstat before and after proves they belong to that stamp.
// The descriptor is opened without blocking, so that a pipe with no writer
// is refused at once instead of holding the caller for good.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "profile/FileRead.h"

namespace velkin {
namespace {

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = Nanoseconds(info.st_mtim);
    stamp.changed = Nanoseconds(info.st_ctim);
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.identity = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

// The facts from a stat call that returned `result`.
FileFacts FactsOf(int result, const struct stat& info) {
    FileFacts facts;
    if (result != 0) {
        facts.kind =
            (errno == ENOENT || errno == ENOTDIR) ? FileKind::Missing : FileKind::Unreachable;
        return facts;
    }
    facts.kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                 : S_ISDIR(info.st_mode) ? FileKind::Folder
                                         : FileKind::Other;
    // Judged by the mode, not by a failed open: root may open any file for
    // writing, and a user's read-only mark must still hold.
    facts.readOnly = (info.st_mode & S_IWUSR) == 0;
    facts.stamp = StampOf(info);
    facts.attributes = static_cast<std::uint32_t>(info.st_mode);
    facts.owner = static_cast<std::uint32_t>(info.st_uid);
    facts.group = static_cast<std::uint32_t>(info.st_gid);
    return facts;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

std::int64_t StampClockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

FileFacts Examine(const std::filesystem::path& path) {
    struct stat info {};
    return FactsOf(::stat(path.c_str(), &info), info);
}

FileFacts ExamineNoFollow(const std::filesystem::path& path, bool& link) {
    struct stat info {};
    const int result = ::lstat(path.c_str(), &info);
    link = result == 0 && S_ISLNK(info.st_mode);
    return FactsOf(result, info);
}

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes, FileStamp& stamp) {
    NoteFileRead(path, true);
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        // ENXIO: a socket, or a device with nothing behind it.
        return errno == ENXIO ? ReadResult::NotAFile : ReadResult::Unreadable;
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
        struct stat before {};
        if (::fstat(file.Get(), &before) != 0)
            return ReadResult::Unreadable;
        if (!S_ISREG(before.st_mode))
            return ReadResult::NotAFile;
        if (static_cast<std::uint64_t>(before.st_size) > kMaxProfileSize)
            return ReadResult::TooLarge;
        // Room for the whole file, filled piece by piece: a string sized
        // first would be cleared first, a pass over megabytes for nothing.
        const auto size = static_cast<std::size_t>(before.st_size);
        bytes.clear();
        bytes.reserve(size);
        char piece[64 * 1024];
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::pread(file.Get(), piece, std::min(sizeof piece, size - got),
                                      static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return ReadResult::Unreadable;
            if (n == 0)
                break;  // shrank meanwhile: the stamps below differ
            bytes.append(piece, static_cast<std::size_t>(n));
            got += static_cast<std::size_t>(n);
        }
        struct stat after {};
        if (::fstat(file.Get(), &after) != 0)
            return ReadResult::Unreadable;
        stamp = StampOf(after);
        if (StampOf(before) == stamp && got == stamp.size)
            return ReadResult::Ok;
    }
    return ReadResult::Busy;  // another program keeps writing it
}

bool HoldsExactly(const std::filesystem::path& path, std::string_view bytes,
                  const FileStamp* stamp) {
    NoteFileRead(path, false);
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        (stamp && StampOf(info) != *stamp))
        return false;
    char piece[64 * 1024];
    std::size_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(file.Get(), piece, sizeof piece, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (at + static_cast<std::size_t>(n) > bytes.size() ||
            bytes.compare(at, static_cast<std::size_t>(n), piece, static_cast<std::size_t>(n)) != 0)
            return false;
        at += static_cast<std::size_t>(n);
    }
    return at == bytes.size() && ::fstat(file.Get(), &info) == 0 &&
           (!stamp || StampOf(info) == *stamp);
}

// Natively a program writing a file in place cannot be kept out: the look
// alone, and the rename follows it at once.
FileHold::FileHold(const std::filesystem::path& path) : m_facts(Examine(path)), m_path(path) {}

bool FileHold::Holds(std::string_view bytes) {
    return HoldsExactly(m_path, bytes, &m_facts.stamp);
}

FileHold::~FileHold() = default;

void FileHold::Release() {}

}  // namespace velkin
