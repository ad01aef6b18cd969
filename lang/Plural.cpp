/*
 * Picks the plural form of a count by integer arithmetic on its last digits. A rule is found by
 * its name, PluralForm chooses one form for a count, and PluralForms lists the forms that rule can
 * give, so their two switches must be changed together.
 */
#include "lang/Plural.h"

#include <array>

namespace velkin::lang {
namespace {

struct Named {
    std::string_view name;
    PluralRule rule;
};
constexpr std::array<Named, 5> kRules = {{
    {"one-other", PluralRule::kOneOther},
    {"zero-one-other", PluralRule::kZeroOneOther},
    {"east-slavic", PluralRule::kEastSlavic},
    {"polish", PluralRule::kPolish},
    {"none", PluralRule::kNone},
}};
constexpr std::array<std::string_view, 4> kSuffixes = {".one", ".few", ".many", ".other"};

}  // namespace

// An unknown name gives the one-other rule; IsPluralRuleName tells the two cases apart.
PluralRule PluralRuleNamed(std::string_view name) {
    for (const Named& named : kRules)
        if (named.name == name)
            return named.rule;
    return PluralRule::kOneOther;
}

bool IsPluralRuleName(std::string_view name) {
    for (const Named& named : kRules)
        if (named.name == name)
            return true;
    return false;
}

std::string_view PluralForm(PluralRule rule, std::uint64_t count) {
    const std::uint64_t last = count % 10;
    const std::uint64_t lastTwo = count % 100;
    // True for a last digit of 2 to 4 unless the number ends in 12 to 14: 23 and 104 pass, 13 and
    // 112 do not.
    const bool fewDigits = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    switch (rule) {
    case PluralRule::kOneOther:
        return count == 1 ? "one" : "other";
    case PluralRule::kZeroOneOther:
        return count <= 1 ? "one" : "other";
    case PluralRule::kEastSlavic:
        // So 1, 21 and 101 are "one", while 11 goes on to "many".
        if (last == 1 && lastTwo != 11)
            return "one";
        return fewDigits ? "few" : "many";
    case PluralRule::kPolish:
        // Only 1 itself is "one" here: 21 is "many".
        if (count == 1)
            return "one";
        return fewDigits ? "few" : "many";
    case PluralRule::kNone:
        break;
    }
    return "other";
}

std::vector<std::string_view> PluralForms(PluralRule rule) {
    switch (rule) {
    case PluralRule::kEastSlavic:
    case PluralRule::kPolish:
        return {"one", "few", "many"};
    case PluralRule::kNone:
        return {"other"};
    case PluralRule::kOneOther:
    case PluralRule::kZeroOneOther:
        break;
    }
    return {"one", "other"};
}

// "keys.few" gives "keys"; an id without a known suffix, or that is nothing but one, gives an
// empty view. The result points into id's characters and must not outlive them.
std::string_view PluralBase(std::string_view id) {
    for (std::string_view suffix : kSuffixes)
        if (id.size() > suffix.size() && id.ends_with(suffix))
            return id.substr(0, id.size() - suffix.size());
    return {};
}

}  // namespace velkin::lang
