#pragma once
// The tables of lang/*.txt, built into the program as data (a source file
// generated at build time from the text files, byte for byte).
#include <cstddef>
#include <span>
#include <string_view>

#include "lang/Table.h"

namespace velkin::lang {

struct BuiltInTable {
    const char* tag;  // the file's name without ".txt"
    const char* bytes;
    std::size_t size;
};

std::span<const BuiltInTable> BuiltInTables();

// The built-in table of that tag; null when there is none.
[[nodiscard]] const BuiltInTable* BuiltInNamed(std::string_view tag);
// It parsed, its faults named "<tag>.txt"; empty when there is none.
[[nodiscard]] ParsedTable ParsedBuiltIn(std::string_view tag);

}  // namespace velkin::lang
