#include "catalogue/KeyTable.h"
#include "catalogue/Sections.h"

namespace {

using namespace velkin::catalogue;

// clang-format off
constexpr Row kDriver[] = {
    /*   0 */ Key("Profile Vehicle File",  F),
    /*   1 */ Key("Vehicle File",          F),
    /*   2 */ Key("Reserved Vehicle File", F),
    /*   3 */ Key("Driver Name",           T),
    /*   4 */ Key("Nationality",           T),
    /*   5 */ Key("Starting Driver",       X),
    /*   6 */ Key("AI Controls Driver #2", B),
};
// clang-format on

}  // namespace

CZr_Driver::CZr_Driver(const char* filePath) : CZr_Section(filePath) {
    BuildSection(*this, m_highestKeyIndex, m_sectionName, "Driver", kDriver);
}

CZr_Driver::~CZr_Driver() = default;
