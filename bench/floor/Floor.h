#pragma once
// What both floors do: the whole file read in one allocation of its size,
// and the line "KEY=..." found after the line "[SECTION]".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace floors {

struct Bytes {
    char* data = nullptr;
    std::size_t size = 0;
};

struct Span {
    const char* data = nullptr;
    std::size_t size = 0;  // to the line's CR or LF
};

inline bool ReadAll(const char* path, Bytes& bytes) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return false;
    bytes.size = static_cast<std::size_t>(info.st_size);
    bytes.data = static_cast<char*>(std::malloc(bytes.size + 1));
    std::size_t got = 0;
    while (bytes.data && got < bytes.size) {
        const ssize_t n = ::read(fd, bytes.data + got, bytes.size - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return bytes.data && got == bytes.size;
}

// The line at p (a line start) to its CR or LF.
inline Span LineAt(const Bytes& bytes, const char* p) {
    const char* end = bytes.data + bytes.size;
    const char* stop = p;
    while (stop != end && *stop != '\r' && *stop != '\n')
        ++stop;
    return {p, static_cast<std::size_t>(stop - p)};
}

// The next line's start after p's line, or the end.
inline const char* NextLine(const Bytes& bytes, const char* p) {
    const char* end = bytes.data + bytes.size;
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    return lf ? static_cast<const char*>(lf) + 1 : end;
}

inline Span FindKeyLine(const Bytes& bytes, const char* section, const char* key) {
    const std::size_t sectionSize = std::strlen(section), keySize = std::strlen(key);
    const char* end = bytes.data + bytes.size;
    bool inSection = false;
    for (const char* p = bytes.data; p != end; p = NextLine(bytes, p)) {
        if (*p == '[') {
            if (inSection)
                return {};
            inSection = static_cast<std::size_t>(end - p) > sectionSize + 1 &&
                        std::memcmp(p + 1, section, sectionSize) == 0 && p[sectionSize + 1] == ']';
        } else if (inSection && static_cast<std::size_t>(end - p) > keySize &&
                   std::memcmp(p, key, keySize) == 0 && p[keySize] == '=') {
            return LineAt(bytes, p);
        }
    }
    return {};
}

}  // namespace floors
