/*
 * Looks a built-in table up by an exact match on its tag and parses its bytes afresh on each call,
 * so nothing is cached here.
 */
#include "lang/BuiltIn.h"

#include "lang/Words.h"

namespace velkin::lang {

const BuiltInTable* BuiltInNamed(std::string_view tag) {
    for (const BuiltInTable& table : BuiltInTables())
        if (tag == table.tag)
            return &table;
    return nullptr;
}

ParsedTable ParsedBuiltIn(std::string_view tag) {
    const BuiltInTable* table = BuiltInNamed(tag);
    return table ? ParseTable({table->bytes, table->size}, Words({tag, ".txt"})) : ParsedTable{};
}

}  // namespace velkin::lang
