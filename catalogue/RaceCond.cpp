/*
 * Declares the race condition keys as 23 rows that ExpandRows turns into 78 keys, indexes 0 to 77.
 * A family row takes up as many indexes as it has tags, so changing its tag set moves every key
 * after it.
 */
#include "catalogue/KeyTable.h"
#include "catalogue/Tables.h"

namespace velkin::catalogue {
namespace {

// clang-format off
constexpr Row kRaceCond[] = {
    /*     0 */ Key("Run Practice1",     B),
    /*     1 */ Key("Run Practice2",     B),
    /*     2 */ Key("Run Qualify",       B),
    /*     3 */ Key("Run Qualify2",      B),
    /*     4 */ Key("Run Warmup",        B),
    /*     5 */ Key("Race Timer",        W),
    /*     6 */ Key("Race Start Hour",   W),
    /*     7 */ Key("Use System Time",   B),
    /*     8 */ Key("AI Follow Grid",    B),
    /*     9 */ Key("Recon Pit Open",    W),
    /*    10 */ Key("Recon Pit Closed",  W),
    /*    11 */ Key("Recon Timer",       B),
    /*    12 */ Key("Start Mode",        W),
    /* 13-21 */ Family(Tags::All,           "Reconnaissance",       W),
    /* 22-30 */ Family(Tags::All,           "Grid Walkthrough",     W),
    /* 31-39 */ Family(Tags::All,           "Full Course Yellows",  B),
    /* 40-48 */ Family(Tags::All,           "Safety Car Threshold", D),
    /* 49-57 */ Family(Tags::All,           "Flag Rules",           X, IntMax(2)),
    /* 58-65 */ Family(Tags::WithoutReplay, "Weather",              W),
    /*    66 */ Key("Rain Amount",       D),
    /*    67 */ Family(Tags::ReplayOnly,    "Weather",              W),
    /* 68-76 */ Family(Tags::All,           "TimeScaledWeather",    B),
    /*    77 */ Key("Time Scale Factor", D),
};
// clang-format on

}  // namespace

// "Weather" takes two rows above because "RPLAY Weather" has index 67, after "Rain Amount" at 66,
// while the other eight tags fill 58 to 65. A single Tags::All row would put it among them and
// shift "Rain Amount".
const SectionTable kRaceCondSection = {"Race Conditions", kRaceCond};

}  // namespace velkin::catalogue
