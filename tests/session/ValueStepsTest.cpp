// The quick edits' arithmetic: a whole number stepped within its range from
// what the field shows (or, failing that, the value held), and 0/1 toggled.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "session/ValueSteps.h"

TEST(ValueSteps, AStepStaysWithinTheRangeFromWhatTheFieldShows) {
    struct Case {
        const char* text;
        const char* held;
        std::int64_t min, max, delta;
        std::int64_t result;
    };
    const Case cases[] = {
        {"3", "0", 0, 5, 1, 4},  // within the range
        {"3", "0", 0, 5, -1, 2},
        {"5", "0", 0, 5, 1, 5},          // at the top end
        {"0", "0", 0, 5, -1, 0},         // at the bottom end
        {"95", "0", 0, 100, 10, 100},    // a page up stops at the end
        {"25", "0", 20, 3600, -10, 20},  // a page down too
        {" 7 ", "0", 0, 10, 1, 8},       // blanks around, as the file may hold them
        {"+7", "0", 0, 10, 1, 8},
        {"-3", "0", -5, 5, -1, -4},
        {"500", "0", 0, 100, -1, 100},  // above the range: to its top, whichever way
        {"-9", "0", 0, 100, 1, 0},      // below it: to its bottom
        {"abc", "42", 0, 100, 1, 43},   // not a number: from the value held
        {"", "42", 0, 100, -10, 32},
        {"1.5", "x", 20, 3600, 1, 20},               // neither: the range's start
        {"99999999999999999999", "7", 0, 10, 1, 8},  // too long a number is none
        {"3", "0", 5, 0, 1, 4},                      // a range given the wrong way round
        {"9223372036854775806", "0", 0, std::numeric_limits<std::int64_t>::max(), 10,
         std::numeric_limits<std::int64_t>::max()},  // no overflow at the very top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' held '" + c.held + "' " +
                     std::to_string(c.delta));
        EXPECT_EQ(velkin::Stepped(c.text, c.held, c.min, c.max, c.delta), c.result);
    }
}

TEST(ValueSteps, AToggleTurnsOnToZeroAndAnythingElseToOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1"},  {"1", "0"}, {" 1", "0"},   {"2", "0"},
        {"-1", "0"}, {"", "1"},  {"true", "1"}, {"00", "1"},
    };
    for (const auto& [value, toggled] : cases)
        EXPECT_EQ(velkin::Toggled(value), toggled) << "'" << value << "'";
}
