#include "catalogue/KeyTable.h"
#include "catalogue/Tables.h"

namespace velkin::catalogue {
namespace {

// clang-format off
constexpr Row kMechFail[] = {
    /* 0-7 */ Family(Tags::WithoutReplay, "Failure Rate", X, IntMax(3)),
};
// clang-format on

}  // namespace

const SectionTable kMechFailSection = {"Mechanical Failures", kMechFail};

}  // namespace velkin::catalogue
