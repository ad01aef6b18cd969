/*
 * Lists the keys of the "Multiplayer Options" section as one constant array and exposes it to the
 * rest of the catalogue through a single SectionTable. Each row pairs a key's name with its type
 * letter; the number in front is the row's place, 0 to 53. The six rows marked Here (the two port
 * starts, the host address, and the online server, user name and password) stay with the machine
 * when a preset is carried elsewhere, unless asked for. A name is data, not a label: the set
 * command writes a catalogue key as the catalogue spells it.
 */
#include "catalogue/KeyTable.h"
#include "catalogue/Tables.h"

namespace velkin::catalogue {
namespace {

// clang-format off
constexpr Row kMulti[] = {
    /*   0 */ Key("Quick Chat #1",              T),
    /*   1 */ Key("Collisions Enabled",         B),
    /*   2 */ Key("Net Connection Type",        W),
    /*   3 */ Key("Show All Lobby Players",     B),
    /*   4 */ Key("Multiplayer Enum Type",      W),
    /*   5 */ Key("Net Data Rate",              W),
    /*   6 */ Key("Net Data Rate Max=",         W),  // the final = belongs to the name
    /*   7 */ Key("Net Flush Threshold",        W),
    /*   8 */ Key("Net Lazy Flush",             B),
    /*   9 */ Key("Net Join Timeout",           D),
    /*  10 */ Key("Multi Allowed Aids",         W),
    /*  11 */ Key("Force Physics",              W),
    /*  12 */ Key("Announce Host",              B),
    /*  13 */ Key("Gamelist AutoRefresh (LAN)", B),
    /*  14 */ Key("Max MP Players",             W),
    /*  15 */ Key("Lobby Login Timeout",        W),
    /*  16 */ Key("Client Port Start",          W, Here),
    /*  17 */ Key("Delay Join Loading",         W),
    /*  18 */ Key("Server Installed Cars Only", B),
    /*  19 */ Key("Delay Join Speed Threshold", D),
    /*  20 */ Key("Host Port Start",            W, Here),
    /*  21 */ Key("Game List Sort Method",      W),
    /*  22 */ Key("Allow Chat In Car",          B),
    /*  23 */ Key("Closed MP Qualify Sessions", B),
    /*  24 */ Key("Delay Skinning",             B),
    /*  25 */ Key("Throttling",                 B),
    /*  26 */ Key("Force Cockpit View",         B),
    /*  27 */ Key("Timescale Ded Sessions",     B),
    /*  28 */ Key("Skip Formation Lap",         B),
    /*  29 */ Key("Full Course Yellow",         B),
    /*  30 */ Key("Allow AI Control",           B),
    /*  31 */ Key("Collision Threshold",        D),
    /*  32 */ Key("Acceptable Latency",         D),
    /*  33 */ Key("Dedicated Target Rate",      W),
    /*  34 */ Key("Unique Vehicle Check",       B),
    /*  35 */ Key("Throttle Upstream Override", W),
    /*  36 */ Key("Server Session End Timeout", W),
    /*  37 */ Key("BoneSpring Threshold",       D),
    /*  38 */ Key("BoneSpring Min Constant",    D),
    /*  39 */ Key("BoneSpring Max Constant",    D),
    /*  40 */ Key("Damping Multiplier",         D),
    /*  41 */ Key("Path Prediction",            D),
    /*  42 */ Key("Pitch + Roll Extrapolation", D),
    /*  43 */ Key("Yaw + Rotate Extrapolation", D),
    /*  44 */ Key("Class Filter Index",         W),
    /*  45 */ Key("Car Filter Index",           W),
    /*  46 */ Key("GDB",                        T),
    /*  47 */ Key("Vehicle File",               T),
    /*  48 */ Key("Concurrent Server Updates",  W),
    /*  49 */ Key("Report Mismatches",          W),
    /*  50 */ Key("Host IP Address",            T, Here),
    /*  51 */ Key("Online Server",              F, Here),
    /*  52 */ Key("Online UserName",            T, Here),
    /*  53 */ Key("Online Password",            T, Here),
};
// clang-format on

}  // namespace

// kMulti is local to this unit, so other units reach the rows through this object. The extern
// declaration in Tables.h gives it external linkage; without that include a const at namespace
// scope would stay private to the unit and users of the table would fail to link. The section name
// is kept here once, not in the rows.
const SectionTable kMultiSection = {"Multiplayer Options", kMulti};

}  // namespace velkin::catalogue
