#pragma once
// The tables of lang/*.txt, built into the program as data (a source file
// generated at build time from the text files, byte for byte).
#include <cstddef>
#include <span>

namespace velkin::lang {

struct BuiltInTable {
    const char* tag;  // the file's name without ".txt"
    const char* bytes;
    std::size_t size;
};

std::span<const BuiltInTable> BuiltInTables();

}  // namespace velkin::lang
