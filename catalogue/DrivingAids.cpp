/*
 * Lists the keys of the "Driving Aids" section as a constant table, one row to a key, with type,
 * range and owner. Nothing is computed here: the rows take effect when ExpandRows turns them into
 * keys, numbering them by position. A row put in the middle therefore shifts the index of those
 * after it. IntMax(5) declares both limits, 0 and 5, while a decimal row with no range, such as
 * "Speed Sensitive Steering", keeps five places and no known limit.
 */
#include "catalogue/KeyTable.h"
#include "catalogue/Tables.h"

namespace velkin::catalogue {
namespace {

// clang-format off
constexpr Row kDrivingAids[] = {
    /*   0 */ Key("Steering Help",               B),
    /*   1 */ Key("Steering Help Functionality", W, IntMax(5)),
    /*   2 */ Key("Throttle Control",            B),
    /*   3 */ Key("Brake Help",                  B),
    /*   4 */ Key("Antilock Brake",              B),
    /*   5 */ Key("Spin Recovery",               B),
    /*   6 */ Key("Invulnerability",             B),
    /*   7 */ Key("Autopit",                     B),
    /*   8 */ Key("Opposite Lock",               B),
    /*   9 */ Key("Stability Control",           B),
    /*  10 */ Key("No AI Control",               B),
    /*  11 */ Key("Pitcrew Push",                B),
    /*  12 */ Key("Corner Markers",              B),
    /*  13 */ Key("Pit Direction Indicator",     B),
    /*  14 */ Key("Pit Spot Marker",             B),
    /*  15 */ Key("Auto Clutch",                 B),
    /*  16 */ Key("Shift Mode",                  B),
    /*  17 */ Key("Manual Shift Override Time",  D, DblMax(20.0, 4)),
    /*  18 */ Key("Auto Shift Override Time",    D, DblMax(20.0, 4)),
    /*  19 */ Key("Auto Reverse",                B),
    /*  20 */ Key("Steer Ratio Speed",           D, DblMax(100.0)),
    /*  21 */ Key("Speed Sensitive Steering",    D),
    /*  22 */ Key("Half Rate",                   B),
    /*  23 */ Key("Tire Sampling",               B),
    /*  24 */ Key("Data Acquisition Version",    T),
    /*  25 */ Key("Data Acquisition Rate",       W, IntMax(100)),
    /*  26 */ Key("Data Acquisition In Race",    B),
    /*  27 */ Key("Data Acquisition EXE",        F, Prog),
    /*  28 */ Key("Data Acquisition File",       F, Here),
    /*  29 */ Key("MoTeC LogFolder",             P, Here),
    /*  30 */ Key("MoTeC Minimum Time",          W, Ints(20, 3600)),
    /*  31 */ Key("MoTeC Multiple Logs",         B),
};
// clang-format on

}  // namespace

// The section holds a span over the array above, not a copy; the array has static storage, so the
// rows stay valid for the whole run.
const SectionTable kDrivingAidsSection = {"Driving Aids", kDrivingAids};

}  // namespace velkin::catalogue
