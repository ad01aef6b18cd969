/*
 * Declares the sound keys, 41 rows of one key each at indexes 0 to 40. The index comes from the
 * row's position, so a new row anywhere but at the end renumbers the keys below it. Four rows name
 * a range of their own and the others take the defaults of Range{}.
 */
#include "catalogue/KeyTable.h"
#include "catalogue/Tables.h"

namespace velkin::catalogue {
namespace {

// clang-format off
constexpr Row kSound[] = {
    /*   0 */ Key("Maximum Effects",             W, IntMax(128)),
    /*   1 */ Key("Music",                       B),
    /*   2 */ Key("Menu Mouse Sounds",           B),
    /*   3 */ Key("Realtime In Monitor",         B),
    /*   4 */ Key("Music On Track (Arcade)",     B),
    /*   5 */ Key("Music On Track (Sim)",        B),
    /*   6 */ Key("Only External Engine Sounds", B),
    /*   7 */ Key("SoundFX Volume",              D),
    /*   8 */ Key("Engine Volume",               D),
    /*   9 */ Key("Radio Comms Volume",          D),
    /*  10 */ Key("Other Volume Ratio",          D),
    /*  11 */ Key("Traction Control",            D),
    /*  12 */ Key("Player Volume Ratio",         D),
    /*  13 */ Key("Music Volume",                D),
    /*  14 */ Key("Pit Volume",                  D),
    /*  15 */ Key("Sound Detail",                W),
    /*  16 */ Key("Crowd Range",                 D),
    /*  17 */ Key("Crowd Shape",                 D),
    /*  18 */ Key("Crowd Ambient",               D),
    /*  19 */ Key("Airhorn Range",               D),
    /*  20 */ Key("Airhorn Shape",               D),
    /*  21 */ Key("Airhorn Ambient",             D),
    /*  22 */ Key("Public Address Range",        D),
    /*  23 */ Key("Public Address Shap",         W),  // no final e: a "...Shape" line is another key
    /*  24 */ Key("Public Address Ambient",      D),
    /*  25 */ Key("Pithorn Range",               D),
    /*  26 */ Key("Pithorn Shape",               D),
    /*  27 */ Key("Pithorn Ambient",             D),
    /*  28 */ Key("Helicopter Range",            D),
    /*  29 */ Key("Helicopter Shap",             D),  // likewise
    /*  30 */ Key("Helicopter Ambient",          D),
    /*  31 */ Key("Vehicle Scrubbing VolMult",   D, Decimals(10)),
    /*  32 */ Key("Vehicle Scrubbing FreqGrip",  D),
    /*  33 */ Key("Vehicle Scrubbing FreqSpeed", D),
    /*  34 */ Key("Vehicle Skidding VolMult",    D, Decimals(10)),
    /*  35 */ Key("Vehicle Skidding FreqGrip",   D),
    /*  36 */ Key("Vehicle Skidding FreqSpeed",  D),
    /*  37 */ Key("Vehicle Roadnoise VolSpeed",  D),
    /*  38 */ Key("Vehicle Roadnoise VolMul",    D, Decimals(10)),
    /*  39 */ Key("Vehicle Roadnoise FreqMin",   D),
    /*  40 */ Key("Vehicle Roadnoise FreqMult",  D),
};
// clang-format on

}  // namespace

// IntMax(128) gives "Maximum Effects" the whole-number limits 0 to 128 and leaves the decimal
// fields at their defaults. Decimals(10), on rows 31, 34 and 38, yields {0, 1, 0.0, 1.0, 10}: the
// limits stay as they were and only the decimal places go from 5 to 10. Row 38 ends in "VolMul"
// where 31 and 34 end in "VolMult"; adding the t would declare a different key.
const SectionTable kSoundSection = {"Sound Options", kSound};

}  // namespace velkin::catalogue
