#include "session/ValueSteps.h"

#include <utility>
#include <charconv>

namespace velkin {

std::optional<std::int64_t> WholeNumberIn(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars takes no '+'; a reader of the file does.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

std::int64_t Stepped(std::string_view text, std::string_view held, std::int64_t min,
                     std::int64_t max, std::int64_t delta) {
    if (max < min)
        std::swap(min, max);
    std::optional<std::int64_t> from = WholeNumberIn(text);
    if (!from)
        from = WholeNumberIn(held);
    // A number outside the range comes to its nearer end, whichever way.
    if (!from || *from < min)
        return min;
    if (*from > max)
        return max;
    // Compared before adding, so that no sum can overflow.
    if (delta > 0)
        return *from > max - delta ? max : *from + delta;
    return *from < min - delta ? min : *from + delta;
}

std::string Toggled(std::string_view value) {
    const std::optional<std::int64_t> number = WholeNumberIn(value);
    return number && *number != 0 ? "0" : "1";
}

}  // namespace velkin
