#pragma once
// How the editor reads a key's stored text (what stands after '=', blanks
// trimmed, quotes kept) as a value and a comment. One place for the rule, so
// that the model, the comparison of two files and the command-line tool show
// the same value for the same line.
#include <optional>
#include <string>
#include <string_view>

namespace velkin {

// The text without one pair of enclosing identical quotes (" or '), as the
// platform's read drops it; a text holding a "//" comment keeps its quotes,
// since the quote closing `K="1" // say "hi"` belongs to the comment.
std::string_view UnquoteKeyText(std::string_view stored);

// The text a read of the key gives from its stored value (none: the file
// lacks the key), unquoted as above; none too for "***", which the editor's
// readers have always taken for a missing key.
std::optional<std::string_view> ReadKeyText(std::optional<std::string_view> stored);

struct KeyText {
    std::string value;                        // before the first "//", every double quote removed
    std::optional<std::string_view> comment;  // after that "//", in the text; none without one
};

// Splits an unquoted text at its first "//". Blanks are kept on both sides.
KeyText SplitKeyText(std::string_view text);

}  // namespace velkin
