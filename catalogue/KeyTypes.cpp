/*
 * Gives a key type its fixed name and its translated text, both looked up by the type's code in
 * tables that must keep the enum's order.
 */
#include "catalogue/KeyTypes.h"

#include "lang/Texts.h"

namespace {

// Indexed by the type's code.
constexpr const char* kKeyTypeNames[kKeyTypeCount] = {
    "Boolean",        "Whole Number",        "Text String",    "File Path",
    "Decimal Number", "Fixed Value Integer", "Directory Path",
};

// Their texts' ids, in the same order.
constexpr const char* kKeyTypeTextIds[kKeyTypeCount] = {
    "type.boolean", "type.whole", "type.text",   "type.file",
    "type.decimal", "type.fixed", "type.folder",
};

}  // namespace

const char* KeyTypeName(KeyType type) {
    const auto code = static_cast<std::int32_t>(type);
    // A KeyType cast from a stored number may hold a code outside 0 to 6, which would index past
    // the table.
    if (code < 0 || code >= kKeyTypeCount)
        return nullptr;
    return kKeyTypeNames[code];
}

std::string KeyTypeText(KeyType type) {
    const auto code = static_cast<std::int32_t>(type);
    if (code < 0 || code >= kKeyTypeCount)
        return {};
    return velkin::lang::Text(kKeyTypeTextIds[code]);
}
