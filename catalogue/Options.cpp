#include "catalogue/KeyTable.h"
#include "catalogue/Tables.h"

namespace velkin::catalogue {
namespace {

// clang-format off
constexpr Row kOptions[] = {
    /*   0 */ Key("Key Repeat Rate", W),
};
// clang-format on

}  // namespace

const SectionTable kOptionsSection = {"Options", kOptions};

}  // namespace velkin::catalogue
