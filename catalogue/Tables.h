#pragma once
// The twelve section tables, one unit each (Track.cpp ... Cont.cpp).
//
// The last column marks the keys a preset must not carry from one machine to
// another unasked (Here): the controllers' identities, bindings and axes,
// their calibration and dead zones, the head tracker's limits, the screen,
// every file and folder path, and the network identity (address, ports,
// account); and, among them, the keys that name a program the game may
// start (Prog). The rows decide it key by key, not the key types.
#include "catalogue/KeyTable.h"

namespace velkin::catalogue {

// A namespace-scope const has internal linkage unless declared extern first, so a defining unit
// must include this header.
extern const SectionTable kTrackSection;
extern const SectionTable kDriverSection;
extern const SectionTable kChatSection;
extern const SectionTable kDrivingAidsSection;
extern const SectionTable kMechFailSection;
extern const SectionTable kRaceCondSection;
extern const SectionTable kSoundSection;
extern const SectionTable kGfxSection;
extern const SectionTable kGameOptSection;
extern const SectionTable kMultiSection;
extern const SectionTable kOptionsSection;
extern const SectionTable kContSection;

}  // namespace velkin::catalogue
