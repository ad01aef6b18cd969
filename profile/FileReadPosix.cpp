// Reading, natively: stat for the stamp, and the bytes read through one
// descriptor whose fstat before and after proves they belong to that stamp.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    FileFacts facts;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        facts.kind = (errno == ENOENT || errno == ENOTDIR) ? FileKind::Missing
                                                           : FileKind::Unreachable;
        return facts;
    }
    facts.kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                 : S_ISDIR(info.st_mode) ? FileKind::Folder
                                         : FileKind::Other;
    // Judged by the mode, not by a failed open: root may open any file for
    // writing, and a user's read-only mark must still hold.
    facts.readOnly = (info.st_mode & S_IWUSR) == 0;
    facts.stamp = StampOf(info);
    return facts;
}

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes, FileStamp& stamp) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    for (int attempt = 0; attempt < 4; ++attempt) {
        struct stat before {};
        if (::fstat(file.Get(), &before) != 0 || !S_ISREG(before.st_mode))
            return ReadResult::Unreadable;
        if (static_cast<std::uint64_t>(before.st_size) > kMaxProfileSize)
            return ReadResult::TooLarge;
        bytes.assign(static_cast<std::size_t>(before.st_size), '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::pread(file.Get(), bytes.data() + got, bytes.size() - got,
                                      static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return ReadResult::Unreadable;
            if (n == 0)
                break;  // shrank meanwhile: the stamps below differ
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        struct stat after {};
        if (::fstat(file.Get(), &after) != 0)
            return ReadResult::Unreadable;
        stamp = StampOf(after);
        if (StampOf(before) == stamp && got == stamp.size)
            return ReadResult::Ok;
    }
    return ReadResult::Unreadable;  // another program keeps writing it
}

}  // namespace velkin
