// The floor of `velkin-cli get`: a plain program that reads the whole file
// and finds the line, with no parse, no code page and no case folding.
// floor-find FILE SECTION KEY prints the text after "KEY=" on the first line
// that starts so after the line "[SECTION]"; exit 1 when there is none.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Floor.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: floor-find FILE SECTION KEY\n", stderr);
        return 2;
    }
    floors::Bytes file;
    if (!floors::ReadAll(argv[1], file))
        return 3;
    const floors::Span line = floors::FindKeyLine(file, argv[2], argv[3]);
    if (!line.data)
        return 1;
    const std::size_t name = std::strlen(argv[3]) + 1;
    std::fwrite(line.data + name, 1, line.size - name, stdout);
    std::fputc('\n', stdout);
    return 0;
}
