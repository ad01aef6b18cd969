/*
 * Decides whether a key's text has the form and range of its type, and puts the answer in words.
 * Check parses the trimmed text with Integer or Number and yields a Fault, which holds a text id
 * and fill-ins rather than a finished sentence. CheckValue words that Fault, while ValueFits only
 * asks whether there is one, so the two cannot disagree. FitsType and InferKeyType use the same
 * parsers without any range.
 */
#include "model/ValueCheck.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "lang/Texts.h"
#include "profile/IniDocument.h"

namespace velkin {
namespace {

// Empty text is no number, which is what turns away a lone "-" once Integer has taken its sign
// off.
bool IsDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Optional sign, then digits; the value is not limited to 32 bits, so that
// "99999999999" is reported as outside the range rather than as garbage.
std::optional<long double> Integer(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (!IsDigits(text))
        return std::nullopt;
    long double value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return negative ? -value : value;
}

struct Decimal {
    long double value;
    std::size_t places;
};

// Optional sign, digits with at most one point ("1.", ".5" allowed), no
// exponent: the forms a profile holds.
std::optional<Decimal> Number(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    // Without a point, whole is the entire text and fraction must be set empty by hand: npos + 1
    // wraps to 0, and substr(0) would read "12" as 12.12.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // One side may be empty but not both, so "." fails. A second point ends up in fraction:
    // "1.2.3" gives "2.3", which is not all digits.
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !IsDigits(whole)) ||
        (!fraction.empty() && !IsDigits(fraction)))
        return std::nullopt;
    long double value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    long double scale = 1;
    for (char c : fraction) {
        scale /= 10;
        value += (c - '0') * scale;
    }
    std::size_t places = fraction.size();
    while (places > 0 && fraction[places - 1] == '0')
        --places;  // "0.50000" has one decimal place that counts
    return Decimal{negative ? -value : value, places};
}

// A limit as a user would write it: 0.5, not 0.500000.
std::string Shown(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// What is wrong with a value, its words made only when asked for: no id
// when it fits. `first` and `second` are what the text puts in; a counted
// phrase puts in `count`.
struct Fault {
    Fault() = default;
    explicit Fault(const char* text, std::string one = {}, std::string two = {})
        : id(text), first(std::move(one)), second(std::move(two)) {}
    static Fault Counted(const char* text, std::uint64_t n) {
        Fault fault(text);
        fault.count = n;
        return fault;
    }

    // Kept as a pointer, not copied, so it must outlive the Fault; the ids given here are string
    // literals.
    const char* id = nullptr;
    std::string first, second;
    // Optional, since 0 is a real count: a range may allow no decimal places.
    std::optional<std::uint64_t> count;

    bool Fits() const { return id == nullptr; }
};

// A number beyond the limits the range knows; it fits when within them (or
// none is known).
template <class Number>
Fault BeyondLimits(long double value, bool knowsMin, Number min, bool knowsMax, Number max,
                   std::string (*shown)(Number)) {
    // Both limits are inclusive, and an unknown one is left out of the comparison whatever number
    // it holds.
    const bool below = knowsMin && value < min;
    const bool above = knowsMax && value > max;
    if (!below && !above)
        return {};
    // With both limits known the fault names both, whichever was broken: 7 against 0 to 5 gives
    // "check.outside" with "0" and "5". With only the minimum 0 known, -1 gives "check.below" with
    // "0".
    if (knowsMin && knowsMax)
        return Fault("check.outside", shown(min), shown(max));
    return below ? Fault("check.below", shown(min)) : Fault("check.above", shown(max));
}

std::string ShownInt(std::int32_t value) {
    return std::to_string(value);
}

template <class... Args>
std::string Format(const char* format, Args... args) {
    // The first call only measures, since "%f" can run to hundreds of digits for a large double. A
    // negative length means failure and gives an empty text.
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    // The extra one is for the terminator, which lands on the null the string already keeps after
    // its last character.
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// "Valid range is ..." for the limits known, in the form of the whole-number
// ("valid.whole") or the decimal field ("valid.decimal"); {3} is the
// decimal places.
std::string RangeText(const char* base, bool knowsMin, const std::string& min, bool knowsMax,
                      const std::string& max, const std::string& places) {
    const char* form = knowsMin && knowsMax ? ".range"
                       : knowsMin           ? ".min"
                       : knowsMax           ? ".max"
                                            : ".any";
    return lang::Format(std::string(base) + form, {min, max, places});
}

Fault Check(KeyType type, const catalogue::Range& range, std::string_view text) {
    text = ini::Trim(text);
    switch (type) {
        case KeyType::Boolean:
            return text == "0" || text == "1" ? Fault{} : Fault("check.not-boolean");
        case KeyType::WholeNumber: {
            const std::optional<long double> value = Integer(text);
            if (!value)
                return Fault("check.not-whole");
            // "99999999999" gets this far and fails only if a maximum is known; without limits any
            // integer fits.
            return BeyondLimits<std::int32_t>(*value, range.Knows(catalogue::Range::kIntMin),
                                              range.intMin, range.Knows(catalogue::Range::kIntMax),
                                              range.intMax, ShownInt);
        }
        case KeyType::DecimalNumber: {
            const std::optional<Decimal> number = Number(text);
            if (!number)
                return Fault("check.not-number");
            // Limits come before places, and only the first fault is told: "7.123456" against 0 to
            // 5 is outside the range, however many places it has.
            Fault beyond = BeyondLimits<double>(
                number->value, range.Knows(catalogue::Range::kDblMin), range.dblMin,
                range.Knows(catalogue::Range::kDblMax), range.dblMax, Shown);
            if (!beyond.Fits())
                return beyond;
            // A negative decimals sets no limit, and asking that first keeps the cast from turning
            // it into a huge count. With decimals 2, "0.125" is a fault and "0.1200" fits, its
            // trailing zeros not counted.
            if (range.decimals >= 0 && number->places > static_cast<std::size_t>(range.decimals))
                return Fault::Counted("check.decimals", static_cast<std::uint64_t>(range.decimals));
            return {};
        }
        // Only the form is checked; limits in the range are not looked at for this type.
        case KeyType::FixedValueInteger:
            return Integer(text) ? Fault{} : Fault("check.not-whole");
        case KeyType::TextString:
        case KeyType::FilePath:
        case KeyType::DirectoryPath:
            return {};
    }
    return {};
}

}  // namespace

std::string CheckValue(KeyType type, const catalogue::Range& range, std::string_view text) {
    const Fault fault = Check(type, range, text);
    if (fault.Fits())
        return "";
    if (fault.count)
        return lang::Current().Count(fault.id, *fault.count);
    return lang::Format(fault.id, {fault.first, fault.second});
}

bool ValueFits(KeyType type, const catalogue::Range& range, std::string_view text) {
    return Check(type, range, text).Fits();
}

std::string CheckValue(const CZr_KeyEntry& entry, std::string_view text) {
    return CheckValue(entry.m_type, entry.m_range, text);
}

bool ValueIsFault(const CZr_KeyEntry& entry) {
    return !ValueFits(entry.m_type, entry.m_range, entry.m_value);
}

std::string ValidValuesText(const CZr_KeyEntry& entry) {
    // Asked before the type: an inferred type is only a guess from the present value, so it says
    // nothing about what else is valid.
    if (entry.m_origin == velkin::KeyOrigin::Inferred)
        return lang::Text("valid.not-in-catalogue");
    const catalogue::Range& range = entry.m_range;
    using R = catalogue::Range;
    switch (entry.m_type) {
        case KeyType::Boolean:
            return lang::Text("valid.boolean");
        case KeyType::WholeNumber: {
            return RangeText("valid.whole", range.Knows(R::kIntMin), std::to_string(range.intMin),
                             range.Knows(R::kIntMax), std::to_string(range.intMax), "");
        }
        case KeyType::TextString:
            return lang::Text("valid.text");
        case KeyType::FilePath:
            return lang::Text("valid.file");
        case KeyType::DecimalNumber: {
            // The limits in the file's own form (a decimal point), in any language.
            return RangeText("valid.decimal", range.Knows(R::kDblMin), Format("%f", range.dblMin),
                             range.Knows(R::kDblMax), Format("%f", range.dblMax),
                             std::to_string(range.decimals));
        }
        case KeyType::FixedValueInteger:
            return lang::Text("valid.fixed");
        case KeyType::DirectoryPath:
            return lang::Text("valid.folder");
    }
    return "";
}

// The first match wins, so order matters: "1" is an integer too, and Number would also take "12".
// "+1" is not the exact text "1" and becomes a whole number; empty text ends as Text String.
KeyType InferKeyType(std::string_view value) {
    value = ini::Trim(value);
    if (value == "0" || value == "1")
        return KeyType::Boolean;
    if (Integer(value))
        return KeyType::WholeNumber;
    if (value.find('.') != std::string_view::npos && Number(value))
        return KeyType::DecimalNumber;
    const bool drive = value.size() >= 2 && value[1] == ':' &&
                       ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
    // Asked before the drive, so that "C:\Saves\" is a directory while "C:\Saves\a.plr" is a file.
    if (value.ends_with('\\'))
        return KeyType::DirectoryPath;
    if (drive || value.find('\\') != std::string_view::npos)
        return KeyType::FilePath;
    return KeyType::TextString;
}

std::string StoredValueText(const CZr_KeyEntry& entry) {
    const std::string& stored = entry.m_fileValue;
    if (entry.m_type != KeyType::Boolean)
        return stored;
    if (stored == "1")
        return lang::Text("value.true");
    // An empty value needs its own test, since CheckValue reports it as a fault for a Boolean.
    if (stored.empty() || CheckValue(entry.m_type, entry.m_range, stored).empty())
        return lang::Text("value.false");
    return stored;
}

// The reference points into entry, so it must not be used after the entry is gone or changed.
const std::string& KeyInformation(const CZr_KeyEntry& entry) {
    return entry.m_description.empty() ? entry.m_comment : entry.m_description;
}

// Uses the parsers Check uses but no range: for a key limited to 0 to 5, "7" passes here and fails
// in ValueFits.
bool FitsType(KeyType type, std::string_view text) {
    text = ini::Trim(text);
    switch (type) {
        case KeyType::Boolean:
            return text == "0" || text == "1";
        case KeyType::WholeNumber:
        case KeyType::FixedValueInteger:
            return Integer(text).has_value();
        case KeyType::DecimalNumber:
            return Number(text).has_value();
        case KeyType::TextString:
        case KeyType::FilePath:
        case KeyType::DirectoryPath:
            return true;
    }
    return true;
}

}  // namespace velkin
