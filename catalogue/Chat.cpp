/*
 * Declares the ten keys of the Chat section, all of one type and without a range of their own. The
 * catalogue lists this table third, which gives the section index 2.
 */
#include "catalogue/KeyTable.h"
#include "catalogue/Tables.h"

namespace velkin::catalogue {
namespace {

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

const SectionTable kChatSection = {"Chat", kChat};

}  // namespace velkin::catalogue
