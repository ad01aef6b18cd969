// Input a profile file should not hold, and files that cannot be written:
// each gives a clear result, and nothing already in a file is lost.
#include <string>

#include "ProfileTestFiles.h"

namespace velkin::testing {
namespace {

using ProfileBadInput = ScratchFolder;

TEST_F(ProfileBadInput, Placeholder) {
    const std::string path = PathOf("missing.ini");
    EXPECT_EQ(Read(path, "S", "A"), "***");
}

}  // namespace
}  // namespace velkin::testing
