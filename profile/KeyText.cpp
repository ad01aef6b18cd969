#include "profile/KeyText.h"

#include "profile/IniDocument.h"

namespace velkin {

std::string_view UnquoteKeyText(std::string_view stored) {
    if (stored.find("//") != std::string_view::npos)
        return stored;
    return ini::Unquote(stored);
}

KeyText SplitKeyText(std::string_view text) {
    const std::size_t pair = text.find("//");
    std::string_view valuePart = text.substr(0, pair);
    // The blanks before a comment belong to the line, not to the value:
    // `K="1" // c` holds 1, as `K=1 // c` does.
    if (pair != std::string_view::npos) {
        while (!valuePart.empty() && ini::IsBlank(valuePart.back()))
            valuePart.remove_suffix(1);
    }
    KeyText split;
    split.value.reserve(valuePart.size());
    for (char c : valuePart) {
        if (c != '"')
            split.value.push_back(c);
    }
    if (pair != std::string_view::npos)
        split.comment.emplace(text.substr(pair + 2));
    return split;
}

}  // namespace velkin
