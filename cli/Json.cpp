// The only unit that includes nlohmann-json: it is slow to compile.
#include "cli/Json.h"

#include <nlohmann/json.hpp>

#include "profile/CodePage.h"

namespace velkin::cli {
namespace {

using Json = nlohmann::ordered_json;

// Profile bytes in the profile's code page; JSON is UTF-8.
Json Text(std::string_view text) {
    return ProfileCodePage().ToUtf8(text);
}

Json TextOrNull(const std::optional<std::string>& text) {
    return text ? Text(*text) : Json(nullptr);
}

// The type's name as the editor shows it; null for a key the catalogue lacks.
Json TypeName(const CatalogueInfo* catalogue) {
    return catalogue ? Json(KeyTypeName(catalogue->type)) : Json(nullptr);
}

// The range fields that apply to the key's type: the ones the editor's
// valid-values line shows.
void AddRange(Json& object, const CatalogueInfo* catalogue) {
    if (!catalogue)
        return;
    const catalogue::Range& range = catalogue->range;
    if (catalogue->type == KeyType::WholeNumber) {
        object["min"] = range.intMin;
        object["max"] = range.intMax;
    } else if (catalogue->type == KeyType::DecimalNumber) {
        object["min"] = range.dblMin;
        object["max"] = range.dblMax;
        object["decimals"] = range.decimals;
    }
}

// One row of a document: the key's names and type, the fields of the
// command, then the range that applies to the type, in that order.
Json Row(std::string_view section, std::string_view key, const CatalogueInfo* catalogue,
         std::initializer_list<std::pair<const char*, Json>> fields) {
    Json object;
    object["section"] = Text(section);
    object["key"] = Text(key);
    object["type"] = TypeName(catalogue);
    for (const auto& [name, value] : fields)
        object[name] = value;
    AddRange(object, catalogue);
    return object;
}

// An object of the array: indented as a dump of the whole array indents it.
void Put(std::ostream& out, bool& any, const Json& object) {
    std::string text = object.dump(2);
    out << (any ? ",\n  " : "[\n  ");
    any = true;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out.write(text.data() + from, static_cast<std::streamsize>(at + 1 - from));
        out << "  ";
        from = at + 1;
    }
    out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

}  // namespace

void JsonRows::Add(const ProfileKey& key) {
    Put(m_out, m_any,
        Row(key.section, key.key, key.catalogue,
            {{"value", TextOrNull(key.value)},
             {"comment", Text(key.comment)},
             {"inCatalogue", key.catalogue != nullptr}}));
}

void JsonRows::Add(const ComparisonRow& row) {
    Put(m_out, m_any,
        Row(row.section, row.key, row.catalogue,
            {{"valueA", TextOrNull(row.valueA)},
             {"valueB", TextOrNull(row.valueB)},
             {"inCatalogue", row.catalogue != nullptr}}));
}

void JsonRows::Add(const ValueProblem& problem) {
    Put(m_out, m_any,
        Row(problem.key->section, problem.key->key, problem.key->catalogue,
            {{"value", TextOrNull(problem.key->value)}, {"problem", Text(problem.problem)}}));
}

void JsonRows::End() {
    m_out << (m_any ? "\n]\n" : "[]\n");
}

}  // namespace velkin::cli
