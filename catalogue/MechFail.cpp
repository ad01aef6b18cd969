#include "catalogue/KeyTable.h"
#include "catalogue/Sections.h"

namespace {

using namespace velkin::catalogue;

// clang-format off
constexpr Row kMechFail[] = {
    /* 0-7 */ Family(Tags::WithoutReplay, "Failure Rate", X, IntMax(3)),
};
// clang-format on

}  // namespace

CZr_MechFail::CZr_MechFail(const char* filePath) : CZr_Section(filePath) {
    BuildSection(*this, m_highestKeyIndex, m_sectionName, "Mechanical Failures", kMechFail);
}

CZr_MechFail::~CZr_MechFail() = default;
