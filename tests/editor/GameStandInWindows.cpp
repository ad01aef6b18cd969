// A program that stands in for a running game: it does nothing until it is
// ended, so that the editor finds its name in the process list.
#include <windows.h>

int main() {
    Sleep(INFINITE);
    return 0;
}
