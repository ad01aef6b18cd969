/*
 * Turns locale names and Windows language IDs into tags and picks the table that serves one. What
 * LocaleFromEnvironment or TagForLangId returns is still just a request; BestTag weighs it against
 * the tags there are and gives back one of them in its own spelling, or nothing. The character
 * tests cover ASCII and do not depend on the C locale, and no state is kept between calls.
 */
#include "lang/Tags.h"

#include <array>
#include <cstdlib>

namespace velkin::lang {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

std::string Folded(std::string_view text) {
    std::string out;
    for (char c : text)
        out += c == '_' ? '-' : Lower(c);
    return out;
}

std::string_view Primary(std::string_view folded) {
    return folded.substr(0, folded.find('-'));
}

// Looks at whole parts after the first, so "tw" is found in "zh-hant-tw" but the primary language
// itself is not tested. Both arguments must be folded already.
bool HasPart(std::string_view folded, std::string_view part) {
    std::size_t start = folded.find('-');
    while (start != std::string_view::npos) {
        const std::size_t end = folded.find('-', start + 1);
        if (folded.substr(start + 1, end == std::string_view::npos ? end : end - start - 1) == part)
            return true;
        start = end;
    }
    return false;
}

struct LangIdTag {
    std::uint16_t primary;
    std::uint16_t sub;  // 0: any sublanguage not listed
    std::string_view tag;
};
// Primary language IDs of winnt.h; sublanguages only where they choose the
// table (Portuguese of Brazil or Portugal, Chinese in either script).
constexpr std::array<LangIdTag, 22> kLangIds = {{
    {0x09, 0x01, "en-US"}, {0x09, 0x02, "en-GB"}, {0x09, 0, "en"},
    {0x07, 0x01, "de-DE"}, {0x07, 0, "de"},
    {0x0c, 0x01, "fr-FR"}, {0x0c, 0, "fr"},
    {0x0a, 0, "es"},
    {0x10, 0, "it"},
    {0x16, 0x01, "pt-BR"}, {0x16, 0x02, "pt-PT"}, {0x16, 0, "pt"},
    {0x15, 0, "pl"},
    {0x19, 0, "ru"},
    {0x11, 0, "ja"},
    {0x04, 0x02, "zh-CN"}, {0x04, 0x04, "zh-SG"}, {0x04, 0x01, "zh-TW"},
    {0x04, 0x03, "zh-HK"}, {0x04, 0x05, "zh-MO"}, {0x04, 0, "zh"},
    {0x00, 0, ""},
}};

}  // namespace

bool IsLanguageTag(std::string_view tag) {
    const std::size_t dash = tag.find('-');
    const std::string_view primary = tag.substr(0, dash);
    if (primary.size() < 2 || primary.size() > 3)
        return false;
    for (char c : primary)
        if (!Letter(c))
            return false;
    if (dash == std::string_view::npos)
        return true;
    std::string_view rest = tag.substr(dash + 1);
    while (true) {
        const std::size_t next = rest.find('-');
        const std::string_view part = rest.substr(0, next);
        // An empty part means a '-' at the end or two in a row. An underscore fails as well, so
        // "pt_BR" is no tag here although BestTag understands it.
        if (part.empty() || part.size() > 8)
            return false;
        for (char c : part)
            if (!Letter(c) && !Digit(c))
                return false;
        if (next == std::string_view::npos)
            return true;
        rest = rest.substr(next + 1);
    }
}

std::string BestTag(std::string_view requested, const std::vector<std::string>& available) {
    // "de_DE.UTF-8" becomes "de_DE", and "C.UTF-8" becomes "C", which the test below turns away.
    requested = requested.substr(0, requested.find_first_of(".@"));
    const std::string wanted = Folded(requested);
    if (wanted.empty() || wanted == "c" || wanted == "posix")
        return {};
    for (const std::string& tag : available)
        if (Folded(tag) == wanted)
            return tag;
    const std::string primary(Primary(wanted));
    // Comes after the search for the same tag, so a zh-TW table, if there is one, still serves
    // "zh-TW". Without this return the loops below would offer zh-CN to readers of the traditional
    // script.
    if (primary == "zh" && (HasPart(wanted, "hant") || HasPart(wanted, "tw") ||
                            HasPart(wanted, "hk") || HasPart(wanted, "mo")))
        return {};
    for (const std::string& tag : available)
        if (Folded(tag) == primary)
            return tag;
    // The first tag of the language wins, so the order of available decides: "pt" gives "pt-BR"
    // when that stands before "pt-PT".
    for (const std::string& tag : available)
        if (Primary(Folded(tag)) == primary)
            return tag;
    return {};
}

std::string LocaleFromVariables(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return value;
    return {};
}

std::string LocaleFromEnvironment() {
    return LocaleFromVariables(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                               std::getenv("LANG"));
}

std::string TagForLangId(std::uint16_t langId) {
    const std::uint16_t primary = langId & 0x3FFu;
    const std::uint16_t sub = static_cast<std::uint16_t>(langId >> 10);
    // An exact row goes before the language's general one, wherever they stand in the array.
    // 0x0407 splits into 0x07 and 1 and gives "de-DE"; 0x0C07 splits into 0x07 and 3, has no row
    // of its own and falls to "de" below.
    for (const LangIdTag& row : kLangIds)
        if (row.primary == primary && row.sub == sub)
            return std::string(row.tag);
    for (const LangIdTag& row : kLangIds)
        if (row.primary == primary && row.sub == 0)
            return std::string(row.tag);
    return {};
}

}  // namespace velkin::lang
