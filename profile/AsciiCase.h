#pragma once
// ASCII case folding, as profile names are compared: only A-Z fold, every
// other byte (8-bit letters included) stands for itself, whatever the locale.
#include <string>
#include <string_view>

namespace velkin {

inline char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualFoldedAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

inline std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = FoldAscii(c);
    return lower;
}

}  // namespace velkin
