#include "profile/OpenCheck.h"

#ifdef _WIN32
#include <windows.h>

#include "profile/LongPath.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <string>

#include "profile/FileRead.h"
#include "profile/SystemError.h"

namespace velkin {
namespace {

constexpr const char* kMissing = "There is no such file.";
constexpr const char* kNotAFile = "This is not an ordinary file (a device or a pipe).";

bool HoldsNulOrLineBreak(const std::filesystem::path& path) {
    for (const auto c : path.native()) {
        if (c == 0 || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

#ifdef _WIN32
bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

// The open a read makes; "" when it works on a file on a disk.
std::string TryOpen(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return IsMissing(error) ? kMissing
                                : "The file cannot be read: " + SystemMessage(error) + ".";
    }
    // A device that the look at its name did not show as one (NUL).
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return onDisk ? "" : kNotAFile;
}
#else
std::string TryOpen(const std::filesystem::path& path) {
    // Never waits for a pipe's writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return kMissing;
        if (error == ENXIO)
            return kNotAFile;
        return "The file cannot be read: " + SystemMessage(error) + ".";
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? "" : kNotAFile;
}
#endif

}  // namespace

std::string WhyCannotOpen(const std::filesystem::path& path) {
    if (path.empty())
        return kMissing;
    if (HoldsNulOrLineBreak(path))
        return "The path holds a NUL character or a line break, which no file name holds.";
    switch (Examine(path).kind) {
        case FileKind::Folder:
            return "This is a folder, not a file.";
        case FileKind::Other:
            return kNotAFile;
        case FileKind::Missing:
            return kMissing;
        case FileKind::Unreachable:
        case FileKind::Regular:
            break;
    }
    return TryOpen(path);
}

}  // namespace velkin
