#include "model/ValueCheck.h"

#include <cstdio>
#include <optional>

#include "profile/IniDocument.h"

namespace velkin {
namespace {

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
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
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

// The words for a number beyond the limits the range knows; empty when it
// is within them (or none is known).
template <class Number>
std::string BeyondLimits(long double value, bool knowsMin, Number min, bool knowsMax, Number max,
                         std::string (*shown)(Number)) {
    const bool below = knowsMin && value < min;
    const bool above = knowsMax && value > max;
    if (!below && !above)
        return "";
    if (knowsMin && knowsMax)
        return "Outside the range " + shown(min) + " to " + shown(max);
    return below ? "Less than " + shown(min) : "More than " + shown(max);
}

std::string ShownInt(std::int32_t value) {
    return std::to_string(value);
}

template <class... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// "Valid range is ..." for the limits known, in the form of the whole-number
// or the decimal field; `what` ends the text when none is known.
std::string RangeText(bool knowsMin, const std::string& min, bool knowsMax, const std::string& max,
                      const std::string& what) {
    if (knowsMin && knowsMax)
        return "Valid range is " + min + " to " + max + what;
    if (knowsMin)
        return "Valid range is " + min + " or more" + what;
    if (knowsMax)
        return "Valid range is up to " + max + what;
    return "No range is known for this key: ";
}

}  // namespace

std::string CheckValue(KeyType type, const catalogue::Range& range, std::string_view text) {
    text = ini::Trim(text);
    switch (type) {
        case KeyType::Boolean:
            return text == "0" || text == "1" ? "" : "Not 0 or 1";
        case KeyType::WholeNumber: {
            const std::optional<long double> value = Integer(text);
            if (!value)
                return "Not a whole number";
            return BeyondLimits<std::int32_t>(*value, range.Knows(catalogue::Range::kIntMin),
                                              range.intMin, range.Knows(catalogue::Range::kIntMax),
                                              range.intMax, ShownInt);
        }
        case KeyType::DecimalNumber: {
            const std::optional<Decimal> number = Number(text);
            if (!number)
                return "Not a number";
            std::string beyond = BeyondLimits<double>(
                number->value, range.Knows(catalogue::Range::kDblMin), range.dblMin,
                range.Knows(catalogue::Range::kDblMax), range.dblMax, Shown);
            if (!beyond.empty())
                return beyond;
            if (range.decimals >= 0 && number->places > static_cast<std::size_t>(range.decimals))
                return "More than " + std::to_string(range.decimals) +
                       (range.decimals == 1 ? " decimal place" : " decimal places");
            return "";
        }
        case KeyType::FixedValueInteger:
            return Integer(text) ? "" : "Not a whole number";
        case KeyType::TextString:
        case KeyType::FilePath:
        case KeyType::DirectoryPath:
            return "";
    }
    return "";
}

std::string CheckValue(const CZr_KeyEntry& entry, std::string_view text) {
    return CheckValue(entry.m_type, entry.m_range, text);
}

bool ValueIsFault(const CZr_KeyEntry& entry) {
    return !CheckValue(entry, entry.m_value).empty();
}

std::string ValidValuesText(const CZr_KeyEntry& entry) {
    if (entry.m_origin == velkin::KeyOrigin::Inferred)
        return "Not in the catalogue: any value is stored as typed";
    const catalogue::Range& range = entry.m_range;
    using R = catalogue::Range;
    switch (entry.m_type) {
        case KeyType::Boolean:
            return "True / False value.  0= false, 1 = true";
        case KeyType::WholeNumber: {
            std::string text = RangeText(range.Knows(R::kIntMin), std::to_string(range.intMin),
                                         range.Knows(R::kIntMax), std::to_string(range.intMax), "");
            return range.Knows(R::kIntMin) || range.Knows(R::kIntMax) ? text
                                                                       : text + "any whole number";
        }
        case KeyType::TextString:
            return "Text string";
        case KeyType::FilePath:
            return "Path and Filename (ie: C:\\directory\\filename.ext)";
        case KeyType::DecimalNumber: {
            const std::string places = Format(", %d decimal places", range.decimals);
            std::string text =
                RangeText(range.Knows(R::kDblMin), Format("%f", range.dblMin),
                          range.Knows(R::kDblMax), Format("%f", range.dblMax), places);
            return range.Knows(R::kDblMin) || range.Knows(R::kDblMax)
                       ? text
                       : text + Format("any decimal number, %d decimal places", range.decimals);
        }
        case KeyType::FixedValueInteger:
            return "Fixed value integers";
        case KeyType::DirectoryPath:
            return "Directory path (ie: C:\\directory1\\directory2)";
    }
    return "";
}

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
        return "True";
    if (stored.empty() || CheckValue(entry.m_type, entry.m_range, stored).empty())
        return "False";
    return stored;
}

const std::string& KeyInformation(const CZr_KeyEntry& entry) {
    return entry.m_description.empty() ? entry.m_comment : entry.m_description;
}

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
