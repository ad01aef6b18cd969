#pragma once
// Which form of a counted phrase a language uses for a count. A table names
// its rule in "fmt.plural"; each rule has its own set of forms, and a
// counted phrase has one identifier per form ("status.unsaved.one", ...).
#include <cstdint>
#include <string_view>
#include <vector>

namespace velkin::lang {

enum class PluralRule {
    kOneOther,       // one for 1 (English, German, Spanish, Italian)
    kZeroOneOther,   // one for 0 and 1 (French, Brazilian Portuguese)
    kEastSlavic,     // one, few, many by the last digits (Russian)
    kPolish,         // one for 1, few, many by the last digits
    kNone,           // a single form (Japanese, Chinese)
};

// The rule a table names; unknown names give kOneOther.
[[nodiscard]] PluralRule PluralRuleNamed(std::string_view name);
[[nodiscard]] bool IsPluralRuleName(std::string_view name);
// The form's suffix ("one", "few", "many", "other") for the count.
[[nodiscard]] std::string_view PluralForm(PluralRule rule, std::uint64_t count);
// The forms a table of that rule holds for each counted phrase.
[[nodiscard]] std::vector<std::string_view> PluralForms(PluralRule rule);
// "status.unsaved.one" -> "status.unsaved"; empty when id names no form.
[[nodiscard]] std::string_view PluralBase(std::string_view id);

}  // namespace velkin::lang
