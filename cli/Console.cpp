#include "cli/Console.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <memory>
#include <streambuf>
#include <string>

#include "profile/CodePage.h"

namespace velkin::cli {

// Collects a line, then hands it on whole: a console gets whole characters.
// Output to a file or a pipe collects in a buffer of its own, handed on as
// it fills: a listing of millions of rows costs no call per piece of a row.
class ConsoleStream::Buffer : public std::streambuf {
public:
    Buffer(std::FILE* stream, Text text) : m_file(stream), m_text(text) {
#ifdef _WIN32
        m_console = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
        DWORD mode = 0;
        if (m_console == INVALID_HANDLE_VALUE || !GetConsoleMode(m_console, &mode))
            m_console = nullptr;  // a file or a pipe: bytes
#endif
        // Messages go out as they are written, as the C library's stderr
        // does; so do lines to a terminal, as the C library's stdout does.
        if (!Console() && stream != stderr && !Terminal(stream)) {
            // Not cleared first: its bytes are only ever read once written.
            m_put.reset(new char[kPutSize]);
            setp(m_put.get(), m_put.get() + kPutSize);
        }
    }
    ~Buffer() override {
        sync();
    }

    // Whether any text could not be handed on.
    bool Failed() const {
        return m_failed;
    }

protected:
    int_type overflow(int_type c) override {
        if (m_put) {
            HandOnPut();
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                *pptr() = traits_type::to_char_type(c);
                pbump(1);
            }
            return traits_type::not_eof(c);
        }
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        xsputn(&byte, 1);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        if (m_put)
            return std::streambuf::xsputn(text, count);
        const auto size = static_cast<std::size_t>(count);
        if (size == 0)
            return 0;  // an empty text may come without any bytes at all
        if (!Console()) {
            // The C library buffers it.
            m_failed |= std::fwrite(text, 1, size, m_file) != size;
            return count;
        }
        for (std::size_t i = 0; i < size; ++i) {
            m_line += text[i];
            if (text[i] == '\n' || m_line.size() >= 64 * 1024)
                Flush();
        }
        return count;
    }
    int sync() override {
        HandOnPut();
        Flush();
        m_failed |= std::fflush(m_file) != 0 || std::ferror(m_file) != 0;
        return 0;
    }

private:
    static bool Terminal([[maybe_unused]] std::FILE* stream) {
#ifdef _WIN32
        return false;  // a console is Console(); anything else is a file or a pipe
#else
        return ::isatty(::fileno(stream)) != 0;
#endif
    }

    bool Console() const {
#ifdef _WIN32
        return m_console != nullptr;
#else
        return false;
#endif
    }

    // What the buffer holds, to the C library.
    void HandOnPut() {
        if (!m_put)
            return;
        const auto size = static_cast<std::size_t>(pptr() - pbase());
        if (size > 0)
            m_failed |= std::fwrite(pbase(), 1, size, m_file) != size;
        setp(m_put.get(), m_put.get() + kPutSize);
    }

    void Flush() {
        if (m_line.empty())
            return;
#ifdef _WIN32
        if (m_console) {
            const std::string utf8 =
                m_text == Text::Profile ? ProfileCodePage().ToUtf8(m_line) : m_line;
            const std::wstring wide = Wide(utf8);
            DWORD written = 0;
            m_failed |= !WriteConsoleW(m_console, wide.data(), static_cast<DWORD>(wide.size()),
                                       &written, nullptr) ||
                        written != wide.size();
            m_line.clear();
            return;
        }
#endif
        m_failed |= std::fwrite(m_line.data(), 1, m_line.size(), m_file) != m_line.size();
        m_line.clear();
    }

    std::FILE* m_file;
    Text m_text;
    std::string m_line;
    static constexpr std::size_t kPutSize = 64 * 1024;
    // The buffer of a file or a pipe; none for a console and for stderr.
    std::unique_ptr<char[]> m_put;
    bool m_failed = false;
#ifdef _WIN32
    HANDLE m_console = nullptr;
#endif
};

// m_buffer is declared before m_stream, so it exists before the stream points to it and outlives
// it on destruction.
ConsoleStream::ConsoleStream(std::FILE* stream, Text text)
    : m_buffer(std::make_unique<Buffer>(stream, text)),
      m_stream(std::make_unique<std::ostream>(m_buffer.get())) {}

ConsoleStream::~ConsoleStream() {
    m_stream->flush();
}

bool ConsoleStream::Delivered() {
    m_stream->flush();
    return !m_buffer->Failed();
}

}  // namespace velkin::cli
