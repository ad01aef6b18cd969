/*
 * Walks the text once, cutting one line at a time off the front and remembering the last section
 * header passed. Key lines come out as views, so the caller's bytes must outlive the result.
 */
#include "profile/KeyLines.h"

#include "profile/IniDocument.h"

namespace velkin {

std::vector<KeyLine> KeyLines(std::string_view bytes) {
    std::vector<KeyLine> lines;
    const ini::Encoding encoding = ini::DetectEncoding(bytes);
    if (encoding == ini::Encoding::Utf16)
        return lines;
    if (encoding == ini::Encoding::Utf8Bom)
        bytes.remove_prefix(3);
    std::string_view section;
    while (!bytes.empty()) {
        std::size_t end = 0;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        std::string_view line = bytes.substr(0, end);
        // Only one line-ending character is dropped: after CRLF the LF is left as an empty line,
        // which is skipped below.
        bytes.remove_prefix(end < bytes.size() ? end + 1 : end);
        line = ini::Trim(line.substr(0, line.find('\0')));
        if (line.empty() || line.front() == ';')
            continue;
        // A '[' with no ']' is no header and falls through: "[a=b" becomes key "[a" with value
        // "b".
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) {
                section = ini::Trim(line.substr(1, close - 1));
                continue;
            }
        }
        // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c".
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            lines.push_back(
                {section, ini::Trim(line.substr(0, eq)), ini::Trim(line.substr(eq + 1))});
    }
    return lines;
}

}  // namespace velkin
