#pragma once
// Where velkin-cli's output and messages go. A stream passes its bytes to the
// standard output or error as they are; on Windows, when that is a console,
// it decodes each line instead (from the profile's code page, or from UTF-8)
// and writes it with WriteConsoleW, so that text outside the console's own
// code page shows as itself.
#include <cstdio>
#include <memory>
#include <ostream>

namespace velkin::cli {

class ConsoleStream {
public:
    enum class Text {
        Profile,  // bytes of a profile: read in the profile's code page
        Utf8,     // the program's own text, JSON and messages
    };
    // stream: stdout or stderr.
    ConsoleStream(std::FILE* stream, Text text);
    ~ConsoleStream();
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;

    std::ostream& Stream() { return *m_stream; }
    // Hands on what is held; false when any of the text written could not
    // be (a full disk, a closed pipe).
    bool Delivered();

private:
    class Buffer;
    std::unique_ptr<Buffer> m_buffer;
    std::unique_ptr<std::ostream> m_stream;
};

}  // namespace velkin::cli
