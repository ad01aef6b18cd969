#include "model/KeyRef.h"

#include <cstddef>
#include <string_view>

#include "profile/AsciiCase.h"
#include "profile/IniDocument.h"

namespace velkin {
namespace {

std::strong_ordering Folded(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y)
            return x <=> y;
    }
    return a.size() <=> b.size();
}

// A name no line can hold is compared as it is given.
std::string_view NormalKey(std::string_view key) {
    return ini::NormalKeyName(key).value_or(key);
}

}  // namespace

std::strong_ordering KeyRef::CompareNames(const KeyRef& a, const KeyRef& b) {
    const std::strong_ordering section =
        Folded(ini::NormalSectionName(a.SectionName()), ini::NormalSectionName(b.SectionName()));
    return section != 0 ? section : Folded(NormalKey(a.KeyName()), NormalKey(b.KeyName()));
}

}  // namespace velkin
