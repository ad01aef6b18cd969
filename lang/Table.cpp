/*
 * Turns the bytes of a language table into entries and faults, and holds a translation against
 * English. ParseTable keeps the good lines and records a Fault for a bad one; CheckTranslation
 * then compares two parsed tables by identifier, plural form and placeholder numbers. A Fault
 * carries an identifier and values, and is worded through Current() when What() or Text() is
 * called. ParseTable itself must ask for no text: Texts runs it inside a call_once, and a lookup
 * in the same table from there would wait on itself.
 */
#include "lang/Table.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "lang/Format.h"
#include "lang/Plural.h"
#include "lang/Texts.h"
#include "lang/Words.h"

namespace velkin::lang {
namespace {

bool IdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '.' || c == '_' || c == '-';
}

bool GoodId(std::string_view id) {
    if (id.empty() || !((id[0] >= 'a' && id[0] <= 'z') || (id[0] >= 'A' && id[0] <= 'Z')))
        return false;
    return std::all_of(id.begin(), id.end(), IdChar);
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool GoodUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned code = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could start only overlong forms, and F5 upwards would pass U+10FFFF, so
        // neither range counts as a lead byte. The mask keeps the lead's payload bits: C3 A9 gives
        // 3, then 3 << 6 | 0x29 = 0xE9.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            code = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            code = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            code = b & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (c & 0x3Fu);
        }
        // The lead byte alone does not rule these out: E0 80 80 decodes to 0, ED A0 80 to the
        // surrogate D800, and F4 90 80 80 to 110000.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

std::string PlaceholderList(const std::vector<int>& numbers) {
    if (numbers.empty())
        return Current().Text("lang.fault.no-placeholders");
    std::string text;
    for (int n : numbers)
        text.append(text.empty() ? "" : " ").append("{").append(std::to_string(n)).append("}");
    return text;
}

}  // namespace

std::string Fault::What() const {
    return Substitute(Current().Text(id), values);
}

std::string Fault::Text() const {
    const std::string what = What();
    return line == 0 ? Words({file, ": ", what})
                     : Words({file, ":", std::to_string(line), ": ", what});
}

std::optional<std::string> ReadTableFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file gives an empty string, not nullopt: inserting no characters sets failbit on
    // bytes, which is not looked at, and leaves in alone.
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

std::string PathText(const std::filesystem::path& path) {
    // u8string() yields char8_t, a type of its own in C++20, hence the copy into a plain string.
    // path.string() would use the system's narrow encoding, which on Windows need not be UTF-8.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<int> Placeholders(std::string_view text) {
    // The set turns "{2} {1} {2}" into 1, 2. CheckTranslation compares such lists element by
    // element, so a translation may reorder or repeat placeholders without a fault.
    std::set<int> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{')
            continue;
        std::size_t k = i + 1;
        int number = 0;
        // At most two digits are read, so number stays below 100: "{12}" gives 12, while "{123}"
        // stops at the 3, finds no closing brace and does not count. "{}" and "{0}" are plain text
        // too.
        while (k < text.size() && text[k] >= '0' && text[k] <= '9' && k - i <= 2)
            number = number * 10 + (text[k++] - '0');
        if (k > i + 1 && k < text.size() && text[k] == '}' && number > 0)
            found.insert(number);
    }
    return {found.begin(), found.end()};
}

ParsedTable ParseTable(std::string_view bytes, const std::string& fileName) {
    ParsedTable table;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::map<std::string, std::size_t, std::less<>> seen;
    std::size_t lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        auto fault = [&](std::string id, std::vector<std::string> values = {}) {
            table.faults.push_back({fileName, lineNumber, std::move(id), std::move(values)});
        };
        // Tested line by line, so that one badly encoded line does not cost the rest of the table.
        // Comment lines are tested as well, since they are skipped further down.
        if (!GoodUtf8(line)) {
            fault("lang.fault.not-utf8");
            continue;
        }
        if (line.empty() || line[0] == '#' ||
            line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            fault("lang.fault.no-tab");
            continue;
        }
        const std::string_view id = line.substr(0, tab);
        if (!GoodId(id)) {
            fault("lang.fault.bad-id", {std::string(id)});
            continue;
        }
        std::string text;
        bool escapesGood = true;
        const std::string_view raw = line.substr(tab + 1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                text += raw[i];
                continue;
            }
            // A backslash at the end of the line sees '\0' here and is a bad escape. Both
            // characters of an escape are consumed together, so two backslashes and an n give a
            // backslash and an n, not a line break.
            const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
            if (next == 't' || next == 'n' || next == 'r' || next == '\\') {
                text += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
                ++i;
            } else {
                escapesGood = false;
                break;
            }
        }
        if (!escapesGood) {
            fault("lang.fault.escape");
            continue;
        }
        if (text.empty()) {
            fault("lang.fault.empty", {std::string(id)});
            continue;
        }
        // A line reaches this point after passing the tests above, so a faulty line does not claim
        // its identifier and a later good one is still taken. Of two good lines the first stays,
        // and the fault on the second names the first's line.
        if (auto [at, fresh] = seen.emplace(std::string(id), lineNumber); !fresh) {
            fault("lang.fault.twice", {std::string(id), std::to_string(at->second)});
            continue;
        }
        table.entries.push_back({std::string(id), std::move(text), lineNumber});
    }
    return table;
}

std::vector<Fault> CheckTranslation(const ParsedTable& english, const std::string& englishFile,
                                    const ParsedTable& translation,
                                    const std::string& translationFile, bool complete) {
    std::vector<Fault> faults;
    std::map<std::string_view, const Entry*> ours;
    for (const Entry& entry : english.entries)
        ours.emplace(entry.id, &entry);
    // A counted phrase of English: its placeholders are those of its "other".
    std::map<std::string, const Entry*, std::less<>> counted;
    // The order of the lines does not matter: a .one met first stands in until .other replaces it,
    // and a form that follows .other changes nothing.
    for (const Entry& entry : english.entries)
        if (std::string_view base = PluralBase(entry.id); !base.empty())
            if (entry.id.ends_with(".other") || !counted.count(base))
                counted[std::string(base)] = &entry;

    // The rule gets a pass of its own, because fmt.plural may stand anywhere in the file and the
    // forms must be known before the first counted phrase is judged. A missing or unknown name
    // leaves kOneOther.
    PluralRule rule = PluralRule::kOneOther;
    std::set<std::string, std::less<>> theirs;
    for (const Entry& entry : translation.entries) {
        theirs.insert(entry.id);
        if (entry.id == "fmt.plural") {
            if (IsPluralRuleName(entry.text))
                rule = PluralRuleNamed(entry.text);
            else
                faults.push_back(
                    {translationFile, entry.line, "lang.fault.plural-rule", {entry.text}});
        }
    }
    const std::vector<std::string_view> forms = PluralForms(rule);

    for (const Entry& entry : translation.entries) {
        const Entry* source = nullptr;
        const std::string_view base = PluralBase(entry.id);
        if (auto phrase = counted.find(base); !base.empty() && phrase != counted.end()) {
            // Judged by the translation's own rule: a Russian table may hold a .few that English
            // has no entry for, while the same identifier in a German table is a fault.
            const std::string_view form = std::string_view(entry.id).substr(base.size() + 1);
            if (std::find(forms.begin(), forms.end(), form) == forms.end()) {
                faults.push_back({translationFile, entry.line, "lang.fault.no-form",
                                  {entry.id, std::string(form)}});
                continue;
            }
            source = phrase->second;
        } else if (auto found = ours.find(entry.id); found != ours.end()) {
            source = found->second;
        } else {
            faults.push_back(
                {translationFile, entry.line, "lang.fault.unknown-id", {entry.id, englishFile}});
            continue;
        }
        const std::vector<int> want = Placeholders(source->text);
        const std::vector<int> have = Placeholders(entry.text);
        // The form for exactly one may leave the count out ("the other
        // file"); not where that form also serves 21, 31...
        const bool exactlyOne = rule != PluralRule::kEastSlavic && rule != PluralRule::kNone;
        // {1} has to be the sole difference. Where English has {1} and {2}, a .one with just {2}
        // passes; a .one with just {1}, or with no placeholder, is a fault.
        const bool countLeftOut = !base.empty() && exactlyOne && entry.id.ends_with(".one") &&
                                  !want.empty() && want.front() == 1 &&
                                  have.size() + 1 == want.size() &&
                                  std::equal(have.begin(), have.end(), want.begin() + 1);
        if (want != have && !countLeftOut)
            faults.push_back({translationFile, entry.line, "lang.fault.placeholders",
                              {entry.id, PlaceholderList(have), PlaceholderList(want)}});
    }

    if (!complete)
        return faults;
    for (const Entry& entry : english.entries) {
        if (!PluralBase(entry.id).empty() && counted.count(PluralBase(entry.id)))
            continue;
        if (!theirs.count(entry.id))
            faults.push_back({translationFile, 0, "lang.fault.lacks",
                              {entry.id, englishFile, std::to_string(entry.line)}});
    }
    for (const auto& [base, entry] : counted)
        for (std::string_view form : forms)
            if (!theirs.count(Words({base, ".", form})))
                faults.push_back({translationFile, 0, "lang.fault.lacks",
                                  {Words({base, ".", form}), englishFile,
                                   std::to_string(entry->line)}});
    return faults;
}

}  // namespace velkin::lang
