// The Windows display language and the preferred list, as tags.
#include <windows.h>

#include "lang/Choose.h"
#include "lang/Tags.h"

namespace velkin::lang {

std::vector<std::string> SystemLanguages() {
    std::vector<std::string> tags;
    if (std::string tag = TagForLangId(GetUserDefaultUILanguage()); !tag.empty())
        tags.push_back(tag);
    ULONG count = 0;
    ULONG length = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0)
        return tags;
    std::wstring names(length, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length))
        return tags;
    // A list of NUL-ended names, ended by an empty one; tags are ASCII.
    for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
        const std::size_t end = names.find(L'\0', at);
        std::string tag;
        for (std::size_t i = at; i < end; ++i)
            tag += names[i] < 0x80 ? static_cast<char>(names[i]) : '?';
        if (IsLanguageTag(tag))
            tags.push_back(tag);
        at = end == std::wstring::npos ? names.size() : end + 1;
    }
    return tags;
}

}  // namespace velkin::lang
