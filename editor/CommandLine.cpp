#include "editor/CommandLine.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FileArgument(std::string_view arguments) {
    arguments = Trimmed(arguments);
    if (!arguments.empty() && arguments.front() == '"') {
        arguments.remove_prefix(1);
        // No file name holds a double quote: the next one closes the path.
        return std::string(Trimmed(arguments.substr(0, arguments.find('"'))));
    }
    return std::string(arguments);
}
