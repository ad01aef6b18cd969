#pragma once
// Finding a catalogue key of an opened player file by a few typed words: a
// key is found when its name, its section's name, its value and its comment
// together hold every word (any order, ASCII letters in either case). Keys
// whose names hold more of the words come first, then catalogue order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/KeyRef.h"

class CZr_PlrFile;

namespace velkin {

class KeySearch {
public:
    static constexpr std::size_t kMaxHits = 100;

    struct Hit {
        KeyRef key;  // its place
        std::string label;  // "<key name> [<section name>]", as the search list shows it
    };

    // Reads every key of the file: names, values and comments as they are
    // now. Values change as the user edits: index again before a search that
    // must see them.
    void Index(CZr_PlrFile& file);
    void Clear() { m_keys.clear(); }
    std::size_t KeyCount() const { return m_keys.size(); }

    // The keys that hold every word of the query, best first, at most limit.
    // Words are separated by blanks and by the brackets of a hit's label, so
    // that a label chosen earlier and typed on finds its key again. A query
    // without words finds nothing.
    std::vector<Hit> Find(std::string_view query, std::size_t limit = kMaxHits) const;

private:
    struct Key {
        Hit hit;
        // Name, section, value and comment in lower case, one per line: no
        // word holds a line break, so none matches across two of them.
        std::string text;
        std::size_t nameLength;
    };
    std::vector<Key> m_keys;  // catalogue order
};

}  // namespace velkin
