/*
 * Rows begin with only their marks; each is worked out from the view when first asked for, then
 * held.
 */
#include "editor/KeyRows.h"

namespace velkin {

void KeyRows::Start(const velkin::SessionView& view, std::int32_t section, std::size_t count) {
    m_section = section;
    m_rows.assign(count, Held{});
    for (std::size_t i = 0; i < count; ++i)
        m_rows[i].item.marked = view.Staged({section, static_cast<std::int32_t>(i)});
}

// The index must be below Size(). The reference lasts until the rows are resized, cleared or
// started again.
const velkin::KeyItem& KeyRows::Row(const velkin::SessionView& view, std::size_t index) {
    Held& row = m_rows[index];
    // Rows are held only once a section is listed.
    if (!row.known && m_section)
        row = {view.Key({*m_section, static_cast<std::int32_t>(index)}), true};
    return row.item;
}

}  // namespace velkin
