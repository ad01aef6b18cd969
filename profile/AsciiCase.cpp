/*
 * Folds a copy byte by byte, so length and non-ASCII bytes stay.
 */
#include "profile/AsciiCase.h"

namespace velkin {

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = FoldAscii(c);
    return lower;
}

}  // namespace velkin
