/*
 * Reads stored text in two steps: quotes come off first, then SplitKeyText parts value from
 * comment.
 */
#include "model/KeyText.h"

#include "profile/IniDocument.h"

namespace velkin {

std::string_view UnquoteKeyText(std::string_view stored) {
    if (stored.find("//") != std::string_view::npos)
        return stored;
    return ini::Unquote(stored);
}

std::optional<std::string_view> ReadKeyText(std::optional<std::string_view> stored) {
    if (!stored)
        return std::nullopt;
    const std::string_view text = UnquoteKeyText(*stored);
    // Compared after unquoting, so a quoted "***" counts as missing too.
    if (text == "***")
        return std::nullopt;
    return text;
}

KeyText SplitKeyText(std::string_view text) {
    const std::size_t pair = text.find("//");
    const std::string_view valuePart = text.substr(0, pair);
    KeyText split;
    split.value.reserve(valuePart.size());
    for (char c : valuePart) {
        if (c != '"')
            split.value.push_back(c);
    }
    // The comment views the caller's text, which must outlive it; `"1" // a` gives value `1 ` and
    // comment ` a`.
    if (pair != std::string_view::npos)
        split.comment.emplace(text.substr(pair + 2));
    return split;
}

}  // namespace velkin
