#pragma once
// Putting values into a text: {1} is the first, {2} the second... A value
// is put in as it is (its own braces are not looked at again); a
// placeholder with no value stays as written, so a fault shows.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::lang {

[[nodiscard]] std::string Substitute(std::string_view text,
                                     std::initializer_list<std::string_view> values);
[[nodiscard]] std::string Substitute(std::string_view text, const std::vector<std::string>& values);

}  // namespace velkin::lang
