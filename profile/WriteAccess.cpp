/*
 * Tests write access by really opening the file and closing it at once; neither branch asks for
 * creation, so a missing file stays missing.
 */
#include "profile/WriteAccess.h"

#include "profile/LongPath.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace velkin {

bool RefusesWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a denied access counts as refusal; other errors, such as a missing file or a sharing
    // conflict, give false.
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(file);
    return false;
#else
    // Non-blocking: a FIFO without a reader must not hold the caller.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM || errno == EROFS;
    ::close(fd);
    return false;
#endif
}

}  // namespace velkin
