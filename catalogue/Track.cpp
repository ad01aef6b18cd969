#include "catalogue/KeyTable.h"
#include "catalogue/Sections.h"

namespace {

using namespace velkin::catalogue;

// clang-format off
constexpr Row kTrack[] = {
    /*   0 */ Key("Track File",        F),
    /*   1 */ Key("Track Description", T),
    /*   2 */ Key("AI Database File",  F),
};
// clang-format on

}  // namespace

CZr_Track::CZr_Track(const char* filePath) : CZr_Section(filePath) {
    BuildSection(*this, m_highestKeyIndex, m_sectionName, "TRACK", kTrack);
}

CZr_Track::~CZr_Track() = default;
