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
    if (text == "***")
        return std::nullopt;
    return text;
}

KeyTextParts SplitKeyTextParts(std::string_view text) {
    const std::size_t pair = text.find("//");
    KeyTextParts parts{text.substr(0, pair), std::nullopt};
    if (pair != std::string_view::npos) {
        // `K="1" // c` holds 1, as `K=1 // c` does.
        while (!parts.value.empty() && ini::IsBlank(parts.value.back()))
            parts.value.remove_suffix(1);
        parts.comment = text.substr(pair + 2);
    }
    return parts;
}

KeyText SplitKeyText(std::string_view text) {
    const KeyTextParts parts = SplitKeyTextParts(text);
    KeyText split;
    split.value.reserve(parts.value.size());
    for (char c : parts.value) {
        if (c != '"')
            split.value.push_back(c);
    }
    split.comment = parts.comment;
    return split;
}

}  // namespace velkin
