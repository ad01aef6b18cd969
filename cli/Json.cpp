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

// An array of one row per item, indented, ending in a newline.
template <class Items, class MakeRow>
std::string Document(const Items& items, MakeRow row) {
    Json array = Json::array();
    for (const auto& item : items)
        array.push_back(row(item));
    return array.dump(2) + "\n";
}

}  // namespace

// Where the type a key takes comes from, for the keys whose type is not the
// catalogue's own: "keys file" or "value".
const char* TypeFrom(KeyOrigin origin) {
    return origin == KeyOrigin::KeysFile ? "keys file" : "value";
}

std::string ListJson(std::span<const ProfileKey> keys) {
    return Document(keys, [](const ProfileKey& key) {
        const CatalogueInfo* info = key.catalogue ? key.catalogue : key.described;
        Json object = Row(key.section, key.key, info,
                          {{"value", TextOrNull(key.value)},
                           {"comment", Text(key.comment)},
                           {"inCatalogue", key.catalogue != nullptr}});
        // Every key takes a type: the catalogue's, a `*.keys` line's, or
        // the one its value suggests.
        object["type"] = KeyTypeName(TypeOf(key));
        if (OriginOf(key) != KeyOrigin::Catalogue)
            object["typeFrom"] = TypeFrom(OriginOf(key));
        return object;
    });
}

std::string DiffJson(const std::vector<ComparisonRow>& rows) {
    return Document(rows, [](const ComparisonRow& row) {
        return Row(row.section, row.key, row.catalogue,
                   {{"valueA", TextOrNull(row.valueA)},
                    {"valueB", TextOrNull(row.valueB)},
                    {"inCatalogue", row.catalogue != nullptr}});
    });
}

std::string CheckJson(const std::vector<ValueProblem>& problems) {
    return Document(problems, [](const ValueProblem& problem) {
        return Row(problem.key->section, problem.key->key, problem.key->catalogue,
                   {{"value", TextOrNull(problem.key->value)}, {"problem", Text(problem.problem)}});
    });
}

std::string SetJson(const std::vector<SetRow>& rows) {
    return Document(rows, [](const SetRow& row) {
        Json object;
        object["section"] = Text(row.section);
        object["key"] = Text(row.key);
        object["before"] = TextOrNull(row.before);
        object["after"] = TextOrNull(row.after);
        return object;
    });
}

}  // namespace velkin::cli
