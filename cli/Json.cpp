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

std::string Document(const Json& array) {
    return array.dump(2) + "\n";
}

}  // namespace

std::string ListJson(std::span<const ProfileKey> keys) {
    Json array = Json::array();
    for (const ProfileKey& key : keys) {
        Json object;
        object["section"] = Text(key.section);
        object["key"] = Text(key.key);
        object["type"] = TypeName(key.catalogue);
        object["value"] = TextOrNull(key.value);
        object["comment"] = Text(key.comment);
        object["inCatalogue"] = key.catalogue != nullptr;
        AddRange(object, key.catalogue);
        array.push_back(std::move(object));
    }
    return Document(array);
}

std::string DiffJson(const std::vector<ComparisonRow>& rows) {
    Json array = Json::array();
    for (const ComparisonRow& row : rows) {
        Json object;
        object["section"] = Text(row.section);
        object["key"] = Text(row.key);
        object["type"] = TypeName(row.catalogue);
        object["valueA"] = TextOrNull(row.valueA);
        object["valueB"] = TextOrNull(row.valueB);
        object["inCatalogue"] = row.catalogue != nullptr;
        AddRange(object, row.catalogue);
        array.push_back(std::move(object));
    }
    return Document(array);
}

std::string CheckJson(const std::vector<ValueProblem>& problems) {
    Json array = Json::array();
    for (const ValueProblem& problem : problems) {
        Json object;
        object["section"] = Text(problem.key->section);
        object["key"] = Text(problem.key->key);
        object["type"] = TypeName(problem.key->catalogue);
        object["value"] = TextOrNull(problem.key->value);
        object["problem"] = Text(problem.problem);
        AddRange(object, problem.key->catalogue);
        array.push_back(std::move(object));
    }
    return Document(array);
}

}  // namespace velkin::cli
