#include "editor/CommandLine.h"

namespace velkin {

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::wstring FileArgument(std::wstring_view arguments) {
    arguments = Trimmed(arguments);
    if (!arguments.empty() && arguments.front() == L'"') {
        arguments.remove_prefix(1);
        // No file name holds a double quote: the next one closes the path.
        return std::wstring(Trimmed(arguments.substr(0, arguments.find(L'"'))));
    }
    return std::wstring(arguments);
}

}  // namespace velkin
