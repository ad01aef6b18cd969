#pragma once
// Where a key stands, in one of two forms:
// - its place in the open file: its section's place in the file's list of
//   sections and its own place among that section's keys (catalogue keys
//   first, in catalogue order, then the file's others). A catalogue key's
//   place is the same in every file.
// - its names, for a key that may have no place (one outside the catalogue,
//   whose place moves as keys come and go, or one of another file): the
//   section's name and the key's, as the file spells them or, for a
//   catalogue key, as the catalogue does. Names are compared as a reader of
//   the file matches them: blanks around them, ASCII case and a key's
//   trailing '=' run do not count, so every spelling a reader takes for one
//   key is one KeyRef.
// Where "no key" is meant, an empty std::optional<KeyRef> says so.
#include <compare>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace velkin {

class KeyRef {
    struct Place {
        std::int32_t section;
        std::int32_t key;
    };
    struct Names {
        std::string section;
        std::string key;
    };

public:
    constexpr KeyRef() = default;
    // The place form.
    constexpr KeyRef(std::int32_t section, std::int32_t key) : m_form(Place{section, key}) {}
    // The by-name form.
    static KeyRef Named(std::string section, std::string key) {
        KeyRef ref;
        ref.m_form = Names{std::move(section), std::move(key)};
        return ref;
    }

    bool ByName() const { return std::holds_alternative<Names>(m_form); }
    // The place form's indices (a by-name KeyRef has none: asking is a fault).
    std::int32_t Section() const { return std::get<Place>(m_form).section; }
    std::int32_t Key() const { return std::get<Place>(m_form).key; }
    // The by-name form's names.
    const std::string& SectionName() const { return std::get<Names>(m_form).section; }
    const std::string& KeyName() const { return std::get<Names>(m_form).key; }

    // Places before names; places by section, then key; names by section,
    // then key, as a reader matches them.
    friend std::strong_ordering operator<=>(const KeyRef& a, const KeyRef& b) {
        if (a.m_form.index() != b.m_form.index())
            return a.m_form.index() <=> b.m_form.index();
        if (const Place* place = std::get_if<Place>(&a.m_form)) {
            const Place& other = std::get<Place>(b.m_form);
            return std::pair(place->section, place->key) <=> std::pair(other.section, other.key);
        }
        return CompareNames(a, b);
    }
    friend bool operator==(const KeyRef& a, const KeyRef& b) { return (a <=> b) == 0; }

private:
    static std::strong_ordering CompareNames(const KeyRef& a, const KeyRef& b);

    std::variant<Place, Names> m_form{Place{0, 0}};
};

}  // namespace velkin
