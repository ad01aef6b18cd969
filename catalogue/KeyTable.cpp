/*
 * Expands table rows into single keys and counts them without expanding. ExpandRows walks the rows
 * once and hands one running index and one name buffer to the helpers, so numbering goes on across
 * families. CountKeys works out the same total by arithmetic, so a change to how a family expands
 * has to be made in both.
 */
#include "catalogue/KeyTable.h"

#include <array>
#include <cstring>

namespace velkin::catalogue {

namespace {

// The nine prefix tags, in catalogue order: the session kinds a setting can
// differ by.
constexpr std::array<const char*, 9> kPrefixTags = {
    "CURNT", "PRACT", "QUICK", "FRACE", "CHAMP", "MULTI", "RPLAY", "TIMET", "DSCHL",
};
constexpr const char* kReplayTag = "RPLAY";
constexpr const char* kEndurTag = "ENDUR";

// Two decimal digits, as the numbered families spell their numbers.
std::string TwoDigits(std::int32_t n) {
    // The hundreds are dropped: 7 gives "07", but 107 gives "07" as well, so a family's counts
    // must stay within 100.
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// The pattern with its first "##" replaced by outer and its second by inner.
std::string FillPattern(const char* pattern, std::int32_t outer, std::int32_t inner) {
    std::string name = pattern;
    const std::int32_t numbers[] = {outer, inner};
    std::size_t from = 0;
    for (std::int32_t n : numbers) {
        const std::size_t slot = name.find("##", from);
        // A pattern with a single slot takes the outer number alone; "A ## B ##" with 3 and 12
        // becomes "A 03 B 12".
        if (slot == std::string::npos)
            break;
        name.replace(slot, 2, TwoDigits(n));
        from = slot + 2;
    }
    return name;
}

// Composed names are built in one buffer reused from key to key: an open of
// a profile expands 816 keys.
void ExpandTagged(const Row& row, std::int32_t& index, std::string& name,
                  const std::function<void(const KeyDecl&)>& visit) {
    // The visitor gets a view of the shared buffer, which the next key overwrites, so a name to be
    // kept must be copied during the visit.
    auto emit = [&](const char* tag) {
        name.assign(tag).append(1, ' ').append(row.name);
        visit({index++, name, row.type, row.range, row.belongs});
    };
    if (row.tags == Tags::ReplayOnly) {
        emit(kReplayTag);
        return;
    }
    for (const char* tag : kPrefixTags) {
        if (row.tags == Tags::WithoutReplay && std::strcmp(tag, kReplayTag) == 0)
            continue;
        emit(tag);
    }
    if (row.tags == Tags::AllAndEndur)
        emit(kEndurTag);
}

void ExpandNumbered(const Row& row, std::int32_t& index, std::string& name,
                    const std::function<void(const KeyDecl&)>& visit) {
    const NumberedFamily& family = *row.numbered;
    for (std::int32_t outer = 0; outer < family.outerCount; ++outer) {
        for (std::int32_t inner = 0; inner < family.innerCount; ++inner) {
            const std::string stem = FillPattern(family.pattern, outer, inner);
            for (const char* suffix : family.suffixes) {
                name.assign(stem).append(suffix);
                visit({index++, name, row.type, row.range, row.belongs});
            }
        }
    }
}

// Must agree with ExpandTagged: 1, 8, 10 or 9 keys for the four tag sets.
std::int32_t TaggedCount(Tags tags) {
    switch (tags) {
        case Tags::ReplayOnly:
            return 1;
        case Tags::WithoutReplay:
            return static_cast<std::int32_t>(kPrefixTags.size()) - 1;
        case Tags::AllAndEndur:
            return static_cast<std::int32_t>(kPrefixTags.size()) + 1;
        case Tags::All:
            break;
    }
    return static_cast<std::int32_t>(kPrefixTags.size());
}

}  // namespace

void ExpandRows(std::span<const Row> rows, const std::function<void(const KeyDecl&)>& visit) {
    // Shared by reference with the helpers: a plain key at 0 followed by a family of all nine tags
    // puts the next row at 10.
    std::int32_t index = 0;
    std::string name;
    for (const Row& row : rows) {
        switch (row.kind) {
            case Row::Kind::Key:
                visit({index++, row.name, row.type, row.range, row.belongs});
                break;
            case Row::Kind::Tagged:
                ExpandTagged(row, index, name, visit);
                break;
            case Row::Kind::Numbered:
                ExpandNumbered(row, index, name, visit);
                break;
        }
    }
}

std::int32_t CountKeys(std::span<const Row> rows) {
    std::int32_t count = 0;
    for (const Row& row : rows) {
        switch (row.kind) {
            case Row::Kind::Key:
                ++count;
                break;
            case Row::Kind::Tagged:
                count += TaggedCount(row.tags);
                break;
            case Row::Kind::Numbered:
                // Two outer numbers, three inner and four suffixes make 24 keys; an empty suffix
                // list makes none, as in the expansion.
                count += row.numbered->outerCount * row.numbered->innerCount *
                         static_cast<std::int32_t>(row.numbered->suffixes.size());
                break;
        }
    }
    return count;
}

}  // namespace velkin::catalogue
