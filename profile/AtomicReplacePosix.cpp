// The atomic replace's steps, natively (ReplaceSteps.h): open(O_EXCL) beside
// the target, write, fsync, carry over owner, group and mode, a last look at
// the target, and rename(2) (on Linux an exchange, checked, when the target
// must be as read).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "lang/Texts.h"
#include "profile/AtomicReplace.h"
#include "profile/ReplaceSteps.h"
#include "profile/SystemError.h"
#include "profile/TempFiles.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    void Release() { m_fd = -1; }
    void Reset(int fd) {
        Close();
        m_fd = fd;
    }
    bool Close() {
        const bool closed = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }

private:
    int m_fd;
};

// Linux file flags that make a replacement impossible although the modes
// allow it: an append-only or immutable folder lets the temporary file be
// created but never renamed or removed; an immutable or append-only file
// cannot be replaced. Checked first, so that no temporary file is left.
const char* Unreplaceable(const fs::path& folder, const fs::path& target, bool exists) {
#ifdef __linux__
    const auto flags = [](const fs::path& path, int openFlags) -> long {
        const Descriptor fd(::open(path.c_str(), openFlags | O_CLOEXEC | O_NONBLOCK));
        long value = 0;
        if (fd.Get() < 0 || ::ioctl(fd.Get(), FS_IOC_GETFLAGS, &value) != 0)
            return 0;  // no such flags here (tmpfs, other systems)
        return value;
    };
    const long folderFlags = flags(folder, O_RDONLY | O_DIRECTORY);
    if (folderFlags & (FS_APPEND_FL | FS_IMMUTABLE_FL))
        return "replace.folder-locked";
    if (exists && (flags(target, O_RDONLY) & (FS_APPEND_FL | FS_IMMUTABLE_FL)))
        return "replace.locked";
#else
    (void)folder;
    (void)target;
    (void)exists;
#endif
    return nullptr;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Whether a last look at the target finds it as the replacement was built on.
bool StillAsBuilt(const BuiltOn& built, const fs::path& target) {
    const FileFacts now = Examine(target);
    if (built.missing)
        return now.kind == FileKind::Missing;
    if (now.kind != FileKind::Regular || now.stamp != built.stamp)
        return false;
    // Within a tick of the file system's clock after a change, a rewrite of
    // the same size keeps the stamp: the bytes tell.
    return !built.stamp.Unsettled(StampClockNow(), false) ||
           HoldsExactly(target, built.bytes, &built.stamp);
}

// The file that an exchange took out is the one the bytes were read from:
// the same file, size and modification time (a rename moves its change time).
bool SameFileAsRead(const struct stat& out, const FileStamp& read) {
    return static_cast<std::uint64_t>(out.st_dev) == read.device &&
           static_cast<std::uint64_t>(out.st_ino) == read.identity &&
           static_cast<std::uint64_t>(out.st_size) == read.size &&
           Nanoseconds(out.st_mtim) == read.modified;
}

// Whether the open file holds exactly `bytes`, read in pieces.
bool HoldsBytes(int fd, std::string_view bytes) {
    char piece[64 * 1024];
    std::size_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, piece, sizeof piece, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return at == bytes.size();
        const auto count = static_cast<std::size_t>(n);
        if (at + count > bytes.size() || bytes.compare(at, count, piece, count) != 0)
            return false;
        at += count;
    }
}

enum class Rename { Done, TargetChanged, Unsupported, Failed, Stopped };

#ifdef __linux__
// The new file takes the target's name in one exchange, and the file that
// came out is looked at: another program's file that replaced or changed the
// target after the last look is put back at once instead of being lost.
Rename ExchangeChecked(const fs::path& temp, const fs::path& target, int tempFd,
                       const BuiltOn& built, const ReplaceOptions& options) {
    if (built.missing) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return Rename::Done;
        if (errno == EEXIST)
            return Rename::TargetChanged;
        return errno == EINVAL || errno == ENOSYS ? Rename::Unsupported : Rename::Failed;
    }
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        return errno == EINVAL || errno == ENOSYS ? Rename::Unsupported : Rename::Failed;
    if (options.StopsAt(ReplaceStep::Exchanged))
        return Rename::Stopped;
    if (options.observer)
        options.observer->At(WritePoint::AfterExchange, target);
    // What came out, opened once: the look and what is kept are one file,
    // whatever is renamed onto the temporary name meanwhile.
    Descriptor out(::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat facts {};
    // Within a clock tick of the read, a rewrite of the same size keeps the
    // modification time: then the bytes tell.
    if (out.Get() >= 0 && ::fstat(out.Get(), &facts) == 0 && SameFileAsRead(facts, built.stamp) &&
        (!built.stamp.Unsettled(StampClockNow(), false) || HoldsBytes(out.Get(), built.bytes))) {
        ::unlink(temp.c_str());  // the old content, replaced
        if (options.replaced) {
            options.replaced->Keep(out.Get(), built.stamp, built.ownWrite);
            out.Release();
        }
        return Rename::Done;
    }
    // Put back what came out. If the other program replaced the file once
    // more meanwhile (ours is then gone), its newest goes back instead.
    ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
    struct stat ours {
    }, back{};
    if (::fstat(tempFd, &ours) == 0 && ::stat(temp.c_str(), &back) == 0 &&
        (back.st_ino != ours.st_ino || back.st_dev != ours.st_dev))
        ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
    ::unlink(temp.c_str());
    return Rename::TargetChanged;
}
#endif

}  // namespace

ReplacedFile& ReplacedFile::operator=(ReplacedFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_handle = std::exchange(other.m_handle, -1);
        m_read = other.m_read;
        m_ownWrite = other.m_ownWrite;
    }
    return *this;
}

void ReplacedFile::Keep(int handle, const FileStamp& read, bool ownWrite) {
    Close();
    m_handle = handle;
    m_read = read;
    m_ownWrite = ownWrite;
}

void ReplacedFile::Close() {
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

bool ReplacedFile::Changed(std::size_t readHash) const {
    struct stat now {};
    if (m_handle < 0 || ::fstat(m_handle, &now) != 0)
        return false;
    if (static_cast<std::uint64_t>(now.st_size) != m_read.size ||
        Nanoseconds(now.st_mtim) != m_read.modified)
        return true;
    if (!m_read.Unsettled(StampClockNow(), m_ownWrite))
        return false;
    std::string bytes;
    FileStamp stamp;
    return !Read(bytes, stamp) || std::hash<std::string_view>{}(bytes) != readHash;
}

bool ReplacedFile::MayBeWrittenLate() const {
    struct stat facts {};
    if (m_handle < 0)
        return false;
    if (::fstat(m_handle, &facts) != 0 || facts.st_nlink != 0)
        return true;  // another name can still open it
    // A read lease is granted only while no descriptor anywhere has the file
    // open to write; let go at once, so a writer is never held up by it.
    if (::fcntl(m_handle, F_SETLEASE, F_RDLCK) != 0)
        return true;  // held to write, or leases not offered here
    ::fcntl(m_handle, F_SETLEASE, F_UNLCK);
    return false;
}

bool ReplacedFile::Read(std::string& bytes, FileStamp& stamp) const {
    struct stat before {}, after{};
    if (m_handle < 0 || ::fstat(m_handle, &before) != 0 ||
        static_cast<std::uint64_t>(before.st_size) > kMaxProfileSize)
        return false;
    bytes.assign(static_cast<std::size_t>(before.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(m_handle, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    if (::fstat(m_handle, &after) != 0 || after.st_size != before.st_size ||
        Nanoseconds(after.st_mtim) != Nanoseconds(before.st_mtim) ||
        static_cast<std::uint64_t>(after.st_size) != done)
        return false;  // written while read: read again later
    stamp.size = done;
    stamp.modified = Nanoseconds(after.st_mtim);
    stamp.changed = Nanoseconds(after.st_ctim);
    stamp.device = static_cast<std::uint64_t>(after.st_dev);
    stamp.identity = static_cast<std::uint64_t>(after.st_ino);
    return true;
}

fs::path FinalTarget(const fs::path& path) {
    fs::path current = path;
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error)))
            return current;
        const fs::path link = fs::read_symlink(current, error);
        if (error)
            return current;
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return current;
}

TempFile::Opened TempFile::Open(const fs::path& path, const FileFacts&, bool) {
    Close();
    m_path = path;
    // Readable by nobody else until it has the old file's owner and mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = static_cast<unsigned long>(errno);
        return errno == EEXIST ? Opened::NameTaken : Opened::Failed;
    }
    m_handle = fd;
    return Opened::Yes;
}

bool TempFile::Write(std::string_view bytes) {
    if (WriteAll(static_cast<int>(m_handle), bytes))
        return true;
    m_error = static_cast<unsigned long>(errno);
    return false;
}

void TempFile::CarryOver(const FileFacts& old, bool exists) {
    const int fd = static_cast<int>(m_handle);
    if (exists) {
        // Root keeps the owner; anyone else keeps at least a group they are in.
        if (::fchown(fd, static_cast<uid_t>(old.owner), static_cast<gid_t>(old.group)) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(old.group));
        ::fchmod(fd, static_cast<mode_t>(old.attributes & 07777));
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
}

bool TempFile::Flush() {
    if (::fsync(static_cast<int>(m_handle)) == 0)
        return true;
    m_error = static_cast<unsigned long>(errno);
    return false;
}

void TempFile::Close() {
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

void TempFile::Remove() {
    Close();
    ::unlink(m_path.c_str());
}

std::string TempFile::Error() const {
    return SystemMessage(static_cast<int>(m_error));
}

const char* RefusesTarget(const fs::path& target, const FileFacts& old, FileFacts& folder) {
    if (old.kind == FileKind::Folder || old.kind == FileKind::Other)
        return "replace.not-ordinary";
    const bool exists = old.kind == FileKind::Regular;
    const fs::path folderPath = FolderOf(target);
    folder = Examine(folderPath);
    // Flags are set through the file or folder they mark, which moves its
    // stamp: as our last write left them, they are as they were then.
    if (!exists || !AsLastWriteLeft(target, folder, old.stamp))
        return Unreplaceable(folderPath, target, exists);
    return nullptr;
}

ReplaceResult PutInPlace(TempFile& temp, const fs::path& target, const ReplaceOptions& options,
                         FileStamp& after, std::string& failure) {
    const int tempFd = static_cast<int>(temp.Handle());
    const fs::path& tempPath = temp.Path();
    // Our file as we leave it: a size or modification time other than this
    // once it has the target's name is another program's write into it.
    struct stat ours {};
    const bool oursKnown = ::fstat(tempFd, &ours) == 0;
    Rename renamed = Rename::Unsupported;
    if (options.builtOn) {
        if (options.observer)
            options.observer->At(WritePoint::BeforeLastLook, target);
        // The last look: from here to the rename no more than a system call.
        if (!StillAsBuilt(*options.builtOn, target)) {
            temp.Remove();
            return ReplaceResult::TargetChanged;
        }
#ifdef __linux__
        if (options.observer)
            options.observer->At(WritePoint::BeforeExchange, target);
        renamed = ExchangeChecked(tempPath, target, tempFd, *options.builtOn, options);
#endif
        if (renamed == Rename::Done && options.observer)
            options.observer->At(WritePoint::AfterCheck, target);
    }
    if (renamed == Rename::Stopped)
        return StoppedAtSeam(temp, failure);
    if (renamed == Rename::TargetChanged) {
        temp.Close();
        return ReplaceResult::TargetChanged;
    }
    if (renamed == Rename::Unsupported)
        renamed = ::rename(tempPath.c_str(), target.c_str()) == 0 ? Rename::Done : Rename::Failed;
    if (renamed != Rename::Done)
        return Abandon(temp, failure, lang::Format("replace.not-replaced", {SystemMessage(errno)}));
    // The stamp at once, before the folder's flush (milliseconds in which a
    // program may rewrite the file in place).
    struct stat info {};
    if (oursKnown && ::fstat(tempFd, &info) == 0) {
        if (info.st_size != ours.st_size ||
            Nanoseconds(info.st_mtim) != Nanoseconds(ours.st_mtim)) {
            // Written by another program already: no stamp of its bytes is
            // taken for ours, so the next look reads the file.
            after = FileStamp{};
        } else {
            after.size = static_cast<std::uint64_t>(info.st_size);
            after.modified = Nanoseconds(info.st_mtim);
            after.changed = Nanoseconds(info.st_ctim);
            after.device = static_cast<std::uint64_t>(info.st_dev);
            after.identity = static_cast<std::uint64_t>(info.st_ino);
        }
    } else {
        after = Examine(target).stamp;
    }
    if (options.durable) {
        // The rename itself reaches the disk with the folder.
        const Descriptor dir(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() >= 0)
            ::fsync(dir.Get());
    }
    NoteFolderSwept(target, after);
    temp.Close();
    return ReplaceResult::Replaced;
}

}  // namespace velkin
