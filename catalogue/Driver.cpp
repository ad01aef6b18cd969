/*
 * Lists seven keys as a constant table of rows and publishes it under the section name "Driver";
 * as no row here is a family, a row's place is its key's index.
 */
#include "catalogue/KeyTable.h"
#include "catalogue/Tables.h"

namespace velkin::catalogue {
namespace {

// clang-format off
constexpr Row kDriver[] = {
    /*   0 */ Key("Profile Vehicle File",  F, Here),
    /*   1 */ Key("Vehicle File",          F, Here),
    /*   2 */ Key("Reserved Vehicle File", F, Here),
    /*   3 */ Key("Driver Name",           T),
    /*   4 */ Key("Nationality",           T),
    /*   5 */ Key("Starting Driver",       X),
    /*   6 */ Key("AI Controls Driver #2", B),
};
// clang-format on

}  // namespace

const SectionTable kDriverSection = {"Driver", kDriver};

}  // namespace velkin::catalogue
