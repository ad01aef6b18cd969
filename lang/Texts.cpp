/*
 * Holds the tables by tag and looks texts up in the chosen one, then in English. The constructor
 * notes where the built-in tables lie without parsing them; TableOf parses one when it is first
 * needed, and AddTable writes a file's good lines over the result. Choose matches against the
 * languages known at that moment, so folders are added before it. The once flag covers the parsing
 * but not the writes of AddTable and Choose, which must be finished before other threads ask for
 * texts.
 */
#include "lang/Texts.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "lang/BuiltIn.h"
#include "lang/Check.h"
#include "lang/Format.h"
#include "lang/Plural.h"
#include "lang/Tags.h"
#include "lang/Words.h"

namespace velkin::lang {
namespace {

// The order of the Language drop-down.
constexpr std::array<std::string_view, 10> kBuiltInOrder = {
    "de", "fr", "es", "it", "pt-BR", "pl", "ru", "ja", "zh-CN", "en"};

// The text of the line "lang.name<TAB>..." of a table's bytes, when plain
// (no escape in it); empty otherwise.
std::string NameLine(std::string_view bytes) {
    constexpr std::string_view kLine = "lang.name\t";
    // The line break in front keeps the search from matching inside another line. At the very
    // start of the bytes there is none, hence the separate test and the two lengths added below.
    std::size_t at = bytes.starts_with(kLine) ? 0 : bytes.find(std::string("\n").append(kLine));
    if (at == std::string_view::npos)
        return {};
    at += bytes[at] == '\n' ? kLine.size() + 1 : kLine.size();
    const std::string_view name = bytes.substr(at, bytes.find_first_of("\r\n", at) - at);
    return name.find('\\') == std::string_view::npos ? std::string(name) : std::string();
}

// Two digits at most, checked beforehand, so std::stoi can neither throw nor overflow and the
// result lies between 0 and 99. A null, empty or longer text gives the fallback.
int ToInt(const std::string* text, int fallback) {
    if (!text || text->empty() || text->size() > 2 ||
        !std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fallback;
    return std::stoi(*text);
}

}  // namespace

Texts::Texts() {
    for (const BuiltInTable& builtIn : BuiltInTables())
        m_languages[builtIn.tag].builtIn = {builtIn.bytes, builtIn.size};
    // Makes the entry if no built-in table did, because English() looks "en" up without testing
    // for the end of the map.
    m_languages["en"];
}

// The tag must already be a key of m_languages; the result of find is used untested. A thread that
// arrives during the first read waits for it to end. The reference stays good when languages are
// added later, as map nodes do not move.
Texts::Table& Texts::TableOf(std::string_view tag) const {
    Loaded& language = m_languages.find(tag)->second;
    std::call_once(language.read, [&] {
        // Bad lines of a built-in table are the tests' to find: here they are left out.
        for (Entry& entry : ParseTable(language.builtIn, std::string(tag)).entries)
            language.texts.emplace(std::move(entry.id), std::move(entry.text));
        language.isRead = true;
    });
    return language.texts;
}

bool Texts::TableRead(std::string_view tag) const {
    const auto language = m_languages.find(tag);
    return language != m_languages.end() && language->second.isRead;
}

std::vector<Fault> Texts::AddTable(std::string_view tag, std::string_view bytes,
                                   const std::string& fileName) {
    ParsedTable parsed = ParseTable(bytes, fileName);
    std::vector<Fault> faults = std::move(parsed.faults);
    std::vector<Fault> found = CheckParsed(parsed, tag, fileName, false);
    faults.insert(faults.end(), found.begin(), found.end());
    // Returns after the faults are gathered, so a file whose name is no language tag still has its
    // lines reported but adds nothing.
    if (!IsLanguageTag(tag))
        return faults;
    // A line with a fault is left out.
    std::vector<std::size_t> badLines;
    for (const Fault& fault : found)
        badLines.push_back(fault.line);
    if (!m_languages.count(tag))
        m_languages[std::string(tag)];
    // What the file replaces is read first, so that it stays replaced.
    Table& table = TableOf(tag);
    m_languages.find(tag)->second.added = true;
    for (Entry& entry : parsed.entries)
        if (std::find(badLines.begin(), badLines.end(), entry.line) == badLines.end())
            table[entry.id] = std::move(entry.text);
    return faults;
}

std::vector<Fault> Texts::AddFolder(const std::filesystem::path& folder) {
    std::vector<Fault> faults;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".txt" && it->is_regular_file(error))
            files.push_back(it->path());
    // directory_iterator promises no order; sorting makes the order of the faults the same on
    // every run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string name = PathText(file.filename());
        const std::optional<std::string> bytes = ReadTableFile(file);
        if (!bytes) {
            faults.push_back({name, 0, "lang.fault.unreadable", {}});
            continue;
        }
        std::vector<Fault> found = AddTable(PathText(file.stem()), *bytes, name);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    return faults;
}

std::vector<Language> Texts::Languages() const {
    std::vector<Language> languages;
    auto add = [&](const std::string& tag) {
        // The name of a table not yet read is found without reading it all.
        const Loaded& language = m_languages.find(tag)->second;
        // Once a file has added to a language its lang.name may have been replaced, so the
        // built-in bytes are no longer asked and the name comes from the table.
        if (!language.added && !language.builtIn.empty()) {
            if (std::string name = NameLine(language.builtIn); !name.empty()) {
                languages.push_back({tag, std::move(name)});
                return;
            }
        }
        const std::string* name = Find(TableOf(tag), "lang.name");
        languages.push_back({tag, name ? *name : tag});
    };
    for (std::string_view tag : kBuiltInOrder)
        if (auto language = m_languages.find(tag); language != m_languages.end())
            add(language->first);
    for (const auto& [tag, language] : m_languages)
        if (std::find(kBuiltInOrder.begin(), kBuiltInOrder.end(), tag) == kBuiltInOrder.end())
            add(tag);
    return languages;
}

std::string Texts::Match(std::string_view requested) const {
    std::vector<std::string> tags;
    // The map hands the tags over sorted, which settles what BestTag takes when several tables
    // share a language: "pt-BR" before "pt-PT".
    for (const auto& [tag, language] : m_languages)
        tags.push_back(tag);
    return BestTag(requested, tags);
}

void Texts::Choose(std::string_view tag) {
    // Match returns a key of m_languages or nothing, and no entry is ever removed, so m_chosen
    // always names a table that ChosenTable can find.
    const std::string match = Match(tag);
    m_chosen = match.empty() ? "en" : match;
}

const std::string* Texts::Find(const Table& table, std::string_view id) const {
    auto found = table.find(id);
    return found == table.end() ? nullptr : &found->second;
}

const std::string& Texts::Text(std::string_view id) const {
    if (const std::string* text = Find(ChosenTable(), id))
        return *text;
    if (const std::string* text = Find(English(), id))
        return *text;
    throw std::out_of_range(Words({"no English text has the identifier ", id}));
}

std::string Texts::Format(std::string_view id,
                          std::initializer_list<std::string_view> values) const {
    return Substitute(Text(id), values);
}

std::string Texts::Count(std::string_view base, std::uint64_t count,
                         std::initializer_list<std::string_view> values) const {
    const Table& chosen = ChosenTable();
    const std::string* ruleName = Find(chosen, "fmt.plural");
    const PluralRule rule = PluralRuleNamed(ruleName ? *ruleName : "one-other");
    const std::string number = Number(count);
    std::vector<std::string_view> all = {number};
    all.insert(all.end(), values.begin(), values.end());
    // Substitute is given a list written out as nine elements, so all is filled up with empty
    // views to make all[8] exist. The count takes {1}, which leaves room for eight values; further
    // ones are not passed on.
    while (all.size() < 9)
        all.push_back({});
    const std::string full = Words({base, ".", PluralForm(rule, count)});
    const std::string* text = Find(chosen, full);
    // The form is picked anew for English, not carried over: for 21 Russian asks for .one, but the
    // English phrase that stands in must be .other.
    if (!text) {
        // The English form for the count, as English counts.
        const std::string english =
            Words({base, ".", PluralForm(PluralRule::kOneOther, count)});
        text = Find(English(), english);
        if (!text)
            throw std::out_of_range(Words({"no English text has the identifier ", english}));
    }
    return Substitute(*text, {all[0], all[1], all[2], all[3], all[4], all[5], all[6], all[7],
                              all[8]});
}

std::string Texts::Number(std::uint64_t value) const {
    const std::string* separator = Find(ChosenTable(), "fmt.number.group");
    const std::string* minDigits = Find(ChosenTable(), "fmt.number.min-digits");
    // Separator and minimum come from the same table. A language without a separator takes both
    // from English, even if it sets min-digits; one with a separator but no min-digits gets 4.
    if (!separator) {
        separator = Find(English(), "fmt.number.group");
        minDigits = Find(English(), "fmt.number.min-digits");
    }
    return GroupDigits(value, separator ? *separator : ",", ToInt(minDigits, 4));
}

std::string Texts::Time(std::string_view stamp) const {
    const std::optional<LocalTime> time = ParseStamp(stamp);
    if (!time)
        return std::string(stamp);
    return FormatTime(Text("fmt.datetime"), *time);
}

Texts& Current() {
    // Built at the first call, once even if several threads make it together, so it can be used
    // while other static objects are being set up. The constructor must not reach Current()
    // itself.
    static Texts texts;
    return texts;
}

const std::string& Text(std::string_view id) {
    return Current().Text(id);
}

std::string Format(std::string_view id, std::initializer_list<std::string_view> values) {
    return Current().Format(id, values);
}

}  // namespace velkin::lang
