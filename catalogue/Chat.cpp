#include "catalogue/KeyTable.h"
#include "catalogue/Sections.h"

namespace {

using namespace velkin::catalogue;

// clang-format off
constexpr Row kChat[] = {
    /*   0 */ Key("Quick Chat #1",  T),
    /*   1 */ Key("Quick Chat #2",  T),
    /*   2 */ Key("Quick Chat #3",  T),
    /*   3 */ Key("Quick Chat #4",  T),
    /*   4 */ Key("Quick Chat #5",  T),
    /*   5 */ Key("Quick Chat #6",  T),
    /*   6 */ Key("Quick Chat #7",  T),
    /*   7 */ Key("Quick Chat #8",  T),
    /*   8 */ Key("Quick Chat #9",  T),
    /*   9 */ Key("Quick Chat #10", T),
};
// clang-format on

}  // namespace

CZr_Chat::CZr_Chat(const char* filePath) : CZr_Section(filePath) {
    BuildSection(*this, m_highestKeyIndex, m_sectionName, "Chat", kChat);
}

CZr_Chat::~CZr_Chat() = default;
