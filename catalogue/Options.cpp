#include "catalogue/KeyTable.h"
#include "catalogue/Sections.h"

namespace {

using namespace velkin::catalogue;

// clang-format off
constexpr Row kOptions[] = {
    /*   0 */ Key("Key Repeat Rate", W),
};
// clang-format on

}  // namespace

CZr_Options::CZr_Options(const char* filePath) : CZr_Section(filePath) {
    BuildSection(*this, m_highestKeyIndex, m_sectionName, "Options", kOptions);
}

CZr_Options::~CZr_Options() = default;
