/*
 * Writes counts and times from a separator or pattern the caller gives. ParseStamp turns a
 * recorded stamp into a LocalTime, and FormatTime puts such a time into a pattern through
 * Substitute.
 */
#include "lang/Numbers.h"

#include <cstdio>

#include "lang/Format.h"

namespace velkin::lang {

std::string GroupDigits(std::uint64_t value, std::string_view separator, int minDigits) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits || separator.empty())
        return digits;
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: 1234567 gets
        // one before i = 1 and i = 4, so 1,234,567 with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(separator);
        out += digits[i];
    }
    return out;
}

std::optional<LocalTime> ParseStamp(std::string_view text) {
    constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size())
        return std::nullopt;
    // A 'd' takes one digit and the other characters must match exactly, so the fixed offsets read
    // below hold digits only.
    for (std::size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != kShape[i])
            return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length) {
        int n = 0;
        for (std::size_t i = at; i < at + length; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    LocalTime time{number(0, 4), number(5, 2), number(8, 2),
                   number(11, 2), number(14, 2), number(17, 2)};
    // Each field is checked alone, the day against 31 whatever the month; second 60 is accepted,
    // as in a leap second.
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 || time.hour > 23 ||
        time.minute > 59 || time.second > 60)
        return std::nullopt;
    return time;
}

std::string FormatTime(std::string_view pattern, const LocalTime& time) {
    auto two = [](int n) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d", n % 100);
        return std::string(text);
    };
    char year[8];
    std::snprintf(year, sizeof year, "%04d", time.year % 10000);
    const std::string parts[] = {year,            two(time.month),  two(time.day),
                                 two(time.hour),  two(time.minute), two(time.second)};
    return Substitute(pattern, {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]});
}

}  // namespace velkin::lang
