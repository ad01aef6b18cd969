#pragma once
// ASCII case folding, the way a reader of profiles compares names: A-Z are
// the same as a-z, and every other byte (8-bit letters included) only equals
// itself.
#include <string>
#include <string_view>

namespace velkin {

// c in lower case when it is an ASCII capital; any other byte unchanged.
constexpr char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Same length, and the same bytes once ASCII capitals are folded.
bool EqualFoldedAscii(std::string_view a, std::string_view b);

// The text with its ASCII capitals folded.
std::string LowerAscii(std::string_view text);

}  // namespace velkin
