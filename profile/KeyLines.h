#pragma once
// The keys a profile file holds, in file order, with the section each stands
// in. ini::Document answers look-ups by name but does not list its lines; a
// comparison and a listing need them in order, read by the same rules.
#include <string_view>
#include <vector>

namespace velkin {

struct KeyLine {
    std::string_view section;  // the header's name, trimmed; empty before any header
    std::string_view key;      // trimmed, as spelled in the file
    std::string_view value;    // trimmed, quotes kept: the text a read of this line returns
};

// Every key line of the text, views into it. Lines end at CR, LF or CRLF; a
// NUL ends what a line says; `[name]` starts a section (the name runs to the
// first ']'); a line starting with ';' is a comment; any other line holding
// '=' is a key. A UTF-8 byte-order mark is skipped; UTF-16 text yields none.
std::vector<KeyLine> KeyLines(std::string_view bytes);

}  // namespace velkin
