#pragma once
// Counts and times as a language writes them for a person to read, from the
// rules its table gives (no locale database): never for a value of the file,
// which keeps the game's own form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkin::lang {

// Digits in groups of three parted by separator, once the number has at
// least minDigits digits (Spanish and Polish leave 4-digit numbers whole).
[[nodiscard]] std::string GroupDigits(std::uint64_t value, std::string_view separator,
                                      int minDigits);

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "YYYY-MM-DD HH:MM:SS", as a backup's time is recorded.
[[nodiscard]] std::optional<LocalTime> ParseStamp(std::string_view text);
// pattern's {1} is the year, {2} to {6} month, day, hour, minute and second,
// each of two digits.
[[nodiscard]] std::string FormatTime(std::string_view pattern, const LocalTime& time);

}  // namespace velkin::lang
