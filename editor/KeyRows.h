#pragma once
// What the Keys list shows beside each name: the value held (typed, staged or
// the file's), whether it is marked, whether it fits its key, and whether the
// file lacks the key. A row is worked out when it is first drawn or when
// values change, never for every row at the choice of a section: a long
// section is listed at the cost of its names alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/PlrFile.h"

struct KeyRow {
    std::string name;
    std::string value;
    bool warning = false;  // the value does not fit its key's type or range
    bool absent = false;   // the file lacks the key and nothing is typed or staged
    bool marked = false;   // staged, or typed other than the file's value
    bool outside = false;  // the catalogue lacks the key: drawn in italics
    bool removed = false;  // the removal of its line is staged: struck out
    bool known = false;    // worked out; else only `marked` holds
    bool operator==(const KeyRow&) const = default;
};

// The row of key `key` of `section` as it is now; `typed` is the field's text
// when that key is shown and typed into.
KeyRow WorkOutRow(const CZr_PlrFile& file, std::int32_t section, std::int32_t key,
                  const std::optional<std::string>& typed);

class KeyRows {
public:
    // A section just listed: its rows not worked out, only the marks of its
    // staged keys (a check each, no copy of any value).
    void Start(const CZr_PlrFile* file, std::int32_t section, std::size_t count);
    void Clear() { m_rows.clear(); }
    std::size_t Size() const { return m_rows.size(); }
    // The row, worked out now if it is not yet.
    const KeyRow& Row(const CZr_PlrFile* file, std::size_t index);
    // Every row worked out again; calls changed(index, markChanged) for each
    // that differs from what was held.
    template <class Changed>
    void Refresh(const CZr_PlrFile* file, std::int32_t section, std::size_t count,
                 std::int32_t typedKey, const std::optional<std::string>& typed, Changed changed) {
        m_section = section;
        m_rows.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            KeyRow row =
                file ? WorkOutRow(*file, section, static_cast<std::int32_t>(i),
                                  static_cast<std::int32_t>(i) == typedKey ? typed : std::nullopt)
                     : KeyRow{};
            if (row != m_rows[i]) {
                const bool markChanged = row.marked != m_rows[i].marked;
                m_rows[i] = std::move(row);
                changed(i, markChanged);
            }
        }
    }

private:
    std::vector<KeyRow> m_rows;
    std::int32_t m_section = -1;
};
