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

#include "lang/Texts.h"
#include "profile/FileRead.h"
#include "profile/SystemError.h"

namespace velkin {
namespace {

// Looked up only when a file cannot be opened.
std::string Missing() {
    return lang::Text("open.missing");
}
std::string NotAFile() {
    return lang::Text("open.not-a-file");
}
std::string CannotRead(const std::string& why) {
    return lang::Format("open.cannot-read", {why});
}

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
        return IsMissing(error) ? Missing() : CannotRead(SystemMessage(error));
    }
    // A device that the look at its name did not show as one (NUL).
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return onDisk ? "" : NotAFile();
}
#else
std::string TryOpen(const std::filesystem::path& path) {
    // Never waits for a pipe's writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return Missing();
        if (error == ENXIO)
            return NotAFile();
        return CannotRead(SystemMessage(error));
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? "" : NotAFile();
}
#endif

}  // namespace

std::string WhyCannotOpen(const std::filesystem::path& path) {
    if (path.empty())
        return Missing();
    if (HoldsNulOrLineBreak(path))
        return lang::Text("open.nul-in-path");
    switch (Examine(path).kind) {
        case FileKind::Folder:
            return lang::Text("open.folder");
        case FileKind::Other:
            return NotAFile();
        case FileKind::Missing:
            return Missing();
        case FileKind::Unreachable:
        case FileKind::Regular:
            break;
    }
    return TryOpen(path);
}

}  // namespace velkin
