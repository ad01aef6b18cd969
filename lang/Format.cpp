/*
 * Copies the text in one pass from left to right, swapping placeholders for their values; both
 * overloads turn their values into views and share that pass.
 */
#include "lang/Format.h"

#include <vector>

namespace velkin::lang {

namespace {

std::string Put(std::string_view text, const std::vector<std::string_view>& given) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            std::size_t k = i + 1;
            std::size_t number = 0;
            // At most two digits are read: {100} stops before its third digit, finds no closing
            // brace there and is copied as written.
            while (k < text.size() && k - i <= 2 && text[k] >= '0' && text[k] <= '9')
                number = number * 10 + static_cast<std::size_t>(text[k++] - '0');
            if (k > i + 1 && k < text.size() && text[k] == '}' && number >= 1 &&
                number <= given.size()) {
                out.append(given[number - 1]);
                // The loop's own step then passes the closing brace.
                i = k;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string Substitute(std::string_view text, std::initializer_list<std::string_view> values) {
    return Put(text, std::vector<std::string_view>(values));
}

std::string Substitute(std::string_view text, const std::vector<std::string>& values) {
    return Put(text, std::vector<std::string_view>(values.begin(), values.end()));
}

}  // namespace velkin::lang
