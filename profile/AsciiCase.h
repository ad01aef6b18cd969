#pragma once
// ASCII case folding, the way a reader of profiles compares names: A-Z are
// the same as a-z, and every other byte (8-bit letters included) only equals
// itself. Inline: names are compared in the inner loops of every lookup.
#include <string>
#include <string_view>

namespace velkin {

// c in lower case when it is an ASCII capital; any other byte unchanged.
constexpr char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Same length, and the same bytes once ASCII capitals are folded.
inline bool EqualFoldedAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Bytes compared as they are first (names are mostly spelled alike); a
    // loop of our own, as some C libraries compare a byte per call.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

// The text with its ASCII capitals folded.
std::string LowerAscii(std::string_view text);

}  // namespace velkin
