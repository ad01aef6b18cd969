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

std::string OutsideRange(const std::string& low, const std::string& high) {
    return "Outside the range " + low + " to " + high;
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
            if (*value < range.intMin || *value > range.intMax)
                return OutsideRange(std::to_string(range.intMin), std::to_string(range.intMax));
            return "";
        }
        case KeyType::DecimalNumber: {
            const std::optional<Decimal> number = Number(text);
            if (!number)
                return "Not a number";
            if (number->value < range.dblMin || number->value > range.dblMax)
                return OutsideRange(Shown(range.dblMin), Shown(range.dblMax));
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
