#pragma once
// Text joined from its parts in one buffer: the operator+ chains of
// std::string draw false -Wrestrict reports from GCC 12.
#include <initializer_list>
#include <string>
#include <string_view>

namespace velkin::lang {

inline std::string Words(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

}  // namespace velkin::lang
