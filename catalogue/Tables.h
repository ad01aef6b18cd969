/*
 * Declares, without defining them, the tables through which other units reach a section's rows.
 */
#pragma once
// The twelve section tables, one unit each (Track.cpp ... Cont.cpp).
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
