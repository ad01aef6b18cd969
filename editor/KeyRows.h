#pragma once
// What the Keys list shows beside each name, as the session's view reports
// it: the value held (typed, staged or the file's), whether it is marked,
// whether it fits its key, and whether the file lacks the key. A row is
// worked out when it is first drawn or when values change, never for every
// row at the choice of a section: a long section is listed at the cost of
// its names alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/SessionView.h"

namespace velkin {

class KeyRows {
public:
    // A section just listed: its rows not worked out, only the marks of its
    // staged keys (a check each, no copy of any value).
    void Start(const velkin::SessionView& view, std::int32_t section, std::size_t count);
    void Clear() { m_rows.clear(); }
    std::size_t Size() const { return m_rows.size(); }
    // The row, worked out now if it is not yet.
    const velkin::KeyItem& Row(const velkin::SessionView& view, std::size_t index);
    // Every row worked out again; calls changed(index, markChanged) for each
    // that differs from what was held.
    template <class Changed>
    void Refresh(const velkin::SessionView& view, std::int32_t section, std::size_t count,
                 std::optional<std::int32_t> typedKey, const std::optional<std::string>& typed,
                 Changed changed) {
        m_section = section;
        m_rows.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto key = static_cast<std::int32_t>(i);
            Held row{view.Key({section, key}, key == typedKey ? typed : std::nullopt), true};
            if (!m_rows[i].known || row.item != m_rows[i].item) {
                const bool markChanged = row.item.marked != m_rows[i].item.marked;
                m_rows[i] = std::move(row);
                changed(i, markChanged);
            }
        }
    }

private:
    struct Held {
        velkin::KeyItem item;
        bool known = false;  // worked out; else only the item's mark holds
    };
    std::vector<Held> m_rows;
    std::optional<std::int32_t> m_section;  // the section listed, once one is
};

}  // namespace velkin
