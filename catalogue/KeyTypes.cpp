/*
 * Turns a key type's code into its display name by array lookup.
 */
#include "catalogue/KeyTypes.h"

namespace {

// Indexed by the type's code.
constexpr const char* kKeyTypeNames[kKeyTypeCount] = {
    "Boolean",        "Whole Number",        "Text String",    "File Path",
    "Decimal Number", "Fixed Value Integer", "Directory Path",
};

}  // namespace

const char* KeyTypeName(KeyType type) {
    const auto code = static_cast<std::int32_t>(type);
    // The enum's underlying type admits any int32_t, so -1 or 7 can arrive.
    if (code < 0 || code >= kKeyTypeCount)
        return nullptr;
    return kKeyTypeNames[code];
}
