// The only unit that includes nlohmann-json: it is slow to compile.
#include "cli/Json.h"

#include <nlohmann/json.hpp>

#include "profile/CodePage.h"

namespace velkin::cli {
namespace {

using Json = nlohmann::ordered_json;

// A JSON string of text that needs neither escaping nor decoding: printable
// ASCII, no quote, no backslash. (Every code page a profile may be in reads
// those bytes as ASCII.)
bool Plain(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\')
            return false;
    }
    return true;
}

// Profile bytes in the profile's code page, as a JSON string; JSON is UTF-8.
// Plain text is written as it is; any other goes through the library, which
// escapes it as a dump of the whole document did.
void PutText(std::string& out, std::string_view text) {
    if (Plain(text))
        out.append(1, '"').append(text).append(1, '"');
    else
        out += Json(ProfileCodePage().ToUtf8(text)).dump();
}

void PutTextOrNull(std::string& out, const std::optional<std::string>& text) {
    if (text)
        PutText(out, *text);
    else
        out += "null";
}

// One object of the array, its fields as a dump of the whole array with an
// indent of 2 wrote them: each on a line of its own, in the order given.
class Object {
public:
    explicit Object(std::string& out) : m_out(out) {}
    // The field's name, then its value is written.
    std::string& Field(const char* name) {
        m_out.append(m_first ? "  {\n    \"" : ",\n    \"").append(name).append("\": ");
        m_first = false;
        return m_out;
    }
    void End() { m_out += "\n  }"; }

private:
    std::string& m_out;
    bool m_first = true;
};

// The key's names and type, the fields of the command (written by fields()),
// then the range that applies to the type: the ones the editor's
// valid-values line shows; last, where the type comes from when it is not
// the catalogue's own. The type: `type`, else the catalogue's, else null.
template <class Fields>
void Row(std::string& out, bool& any, std::string_view section, std::string_view key,
         const CatalogueInfo* catalogue, Fields fields, std::optional<KeyType> type = {},
         const char* typeFrom = nullptr) {
    out += any ? ",\n" : "[\n";
    any = true;
    Object object(out);
    PutText(object.Field("section"), section);
    PutText(object.Field("key"), key);
    // The type's name as the editor shows it.
    if (type || catalogue)
        object.Field("type") += Json(KeyTypeName(type ? *type : catalogue->type)).dump();
    else
        object.Field("type") += "null";
    fields(object);
    if (catalogue) {
        const catalogue::Range& range = catalogue->range;
        if (catalogue->type == KeyType::WholeNumber) {
            object.Field("min") += Json(range.intMin).dump();
            object.Field("max") += Json(range.intMax).dump();
        } else if (catalogue->type == KeyType::DecimalNumber) {
            object.Field("min") += Json(range.dblMin).dump();
            object.Field("max") += Json(range.dblMax).dump();
            object.Field("decimals") += Json(range.decimals).dump();
        }
    }
    if (typeFrom)
        object.Field("typeFrom") += Json(typeFrom).dump();
    object.End();
}

// Where the type a key takes comes from, for the keys whose type is not the
// catalogue's own: "keys file" or "value".
const char* TypeFrom(KeyOrigin origin) {
    return origin == KeyOrigin::KeysFile ? "keys file" : "value";
}

}  // namespace

void JsonRows::Add(const ProfileKey& key) {
    m_row.clear();
    // Every key takes a type: the catalogue's, a `*.keys` line's, or the one
    // its value suggests.
    const KeyOrigin origin = OriginOf(key);
    Row(
        m_row, m_any, key.section, key.key, key.catalogue ? key.catalogue : key.described,
        [&](Object& object) {
            PutTextOrNull(object.Field("value"), key.value);
            PutText(object.Field("comment"), key.comment);
            object.Field("inCatalogue") += key.catalogue ? "true" : "false";
        },
        TypeOf(key), origin == KeyOrigin::Catalogue ? nullptr : TypeFrom(origin));
    m_out.write(m_row.data(), static_cast<std::streamsize>(m_row.size()));
}

void JsonRows::Add(const ComparisonRow& row) {
    m_row.clear();
    Row(m_row, m_any, row.key.SectionName(), row.key.KeyName(), row.catalogue, [&](Object& object) {
        PutTextOrNull(object.Field("valueA"), row.valueA);
        PutTextOrNull(object.Field("valueB"), row.valueB);
        object.Field("inCatalogue") += row.catalogue ? "true" : "false";
    });
    m_out.write(m_row.data(), static_cast<std::streamsize>(m_row.size()));
}

void JsonRows::Add(const ValueProblem& problem) {
    const ProfileKey& key = *problem.key;
    m_row.clear();
    Row(m_row, m_any, key.section, key.key, key.catalogue, [&](Object& object) {
        PutTextOrNull(object.Field("value"), key.value);
        PutText(object.Field("problem"), problem.problem);
    });
    m_out.write(m_row.data(), static_cast<std::streamsize>(m_row.size()));
}

void JsonRows::Add(const SetRow& row) {
    m_row.clear();
    m_row += m_any ? ",\n" : "[\n";
    m_any = true;
    Object object(m_row);
    PutText(object.Field("section"), row.section);
    PutText(object.Field("key"), row.key);
    PutTextOrNull(object.Field("before"), row.before);
    PutTextOrNull(object.Field("after"), row.after);
    object.End();
    m_out.write(m_row.data(), static_cast<std::streamsize>(m_row.size()));
}

void JsonRows::End() {
    m_out << (m_any ? "\n]\n" : "[]\n");
}

}  // namespace velkin::cli
