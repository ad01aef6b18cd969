/*
 * Declares the TRACK section's three keys, its two file paths marked as staying with the machine
 * and the description not.
 */
#include "catalogue/KeyTable.h"
#include "catalogue/Tables.h"

namespace velkin::catalogue {
namespace {

// clang-format off
constexpr Row kTrack[] = {
    /*   0 */ Key("Track File",        F, Here),
    /*   1 */ Key("Track Description", T),
    /*   2 */ Key("AI Database File",  F, Here),
};
// clang-format on

}  // namespace

const SectionTable kTrackSection = {"TRACK", kTrack};

}  // namespace velkin::catalogue
