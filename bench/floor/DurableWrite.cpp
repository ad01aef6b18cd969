// The floor of `velkin-cli set`: read the file, write a copy with the key's
// line changed to a temporary file beside it, flush it to the disk, rename it
// over the file and flush the folder, so that the rename survives a power
// cut too. None of the checks a real write makes.
// floor-write FILE SECTION KEY VALUE; exit 1 when the key is not there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Floor.h"

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: floor-write FILE SECTION KEY VALUE\n", stderr);
        return 2;
    }
    floors::Bytes file;
    if (!floors::ReadAll(argv[1], file))
        return 3;
    const floors::Span line = floors::FindKeyLine(file, argv[2], argv[3]);
    if (!line.data)
        return 1;
    const std::string target = argv[1];
    const std::string temp = target + ".floor.tmp";
    const std::size_t valueAt =
        static_cast<std::size_t>(line.data - file.data) + std::strlen(argv[3]) + 1;
    const std::size_t valueEnd = static_cast<std::size_t>(line.data - file.data) + line.size;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || !WriteAll(fd, file.data, valueAt) ||
        !WriteAll(fd, argv[4], std::strlen(argv[4])) ||
        !WriteAll(fd, file.data + valueEnd, file.size - valueEnd) || ::fsync(fd) != 0 ||
        ::close(fd) != 0)
        return 3;
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return 3;
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
        return 3;
    ::close(dir);
    return 0;
}
