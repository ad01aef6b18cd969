#pragma once
// The program's command line: "velkin.exe <path>" opens that file at start.
// It is read as wide text, so that the path holds any character.
#include <string>
#include <string_view>

namespace velkin {

// The path given in the arguments (the command line without the program's
// own name), or "" when there is none. A path in double quotes ends at the
// closing quote and anything after it is ignored; an unquoted one runs to the
// end of the line, blanks included, so that a path typed without quotes
// still names one file. Blanks around it do not count.
std::wstring FileArgument(std::wstring_view arguments);

}  // namespace velkin
