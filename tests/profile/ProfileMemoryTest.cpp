// Peak memory of reading and writing a large file, counted at the allocator:
// a file just under the 16 MB limit costs at most four times its size, and a
// file of so many tiny lines that its image would cost more is refused.
#include <gtest/gtest.h>

#include <string>

#include "AllocationCount.h"
#include "ProfileTestFiles.h"

namespace velkin::testing {
namespace {

using ProfileMemory = ScratchFolder;

// Sections of a thousand keys such as "K123=3": about 8 bytes a line.
std::string TinyKeys(std::size_t size) {
    std::string block;
    for (int key = 0; key < 1000; ++key)
        block += Numbered("K", key) + "=" + std::to_string(key % 10) + "\r\n";
    std::string bytes;
    bytes.reserve(size + block.size() + 64);
    for (int section = 0; bytes.size() + block.size() < size; ++section)
        bytes.append(Numbered("[S", section) + "]\r\n").append(block);
    return bytes;
}

TEST_F(ProfileMemory, FileJustUnderTheLimitCostsAtMostFourTimesItsSize) {
    std::string path;
    std::size_t size = 0;
    {
        const std::string bytes = TinyKeys((std::size_t{16} << 20) - 4096);
        size = bytes.size();
        path = Make("tiny.plr", bytes);
    }
    // Measured from before the first look, so the cached image counts: a
    // write of a file nobody read yet, a read, a line replaced, a key added.
    testsupport::StartPeak();
    EXPECT_TRUE(ProfileWriteString("S7", "K5", "55", path.c_str()));
    EXPECT_EQ(Read(path, "S3", "K999"), "9");
    EXPECT_EQ(Read(path, "S7", "K5"), "55");
    EXPECT_TRUE(ProfileWriteString("S7", "New", "1", path.c_str()));
    EXPECT_EQ(Read(path, "S7", "New"), "1");
    const std::size_t peak = testsupport::PeakSinceStart();
    EXPECT_LE(peak, 4 * size) << "peaked at " << peak << " bytes for a file of " << size;
}

TEST_F(ProfileMemory, FileOfTinyLinesBeyondWhatAProfileHoldsIsRefused) {
    std::string bytes;
    for (int i = 0; bytes.size() < (std::size_t{4} << 20); ++i)
        bytes += "a=1\n";
    const std::string path = Make("dense.plr", bytes);
    testsupport::StartPeak();
    EXPECT_EQ(Read(path, "", "a"), "***");
    EXPECT_LE(testsupport::PeakSinceStart(), 4 * bytes.size());
    std::string reason;
    EXPECT_FALSE(ProfileWriteString("S", "a", "2", path.c_str(), &reason));
    EXPECT_NE(reason.find("too large to be a profile"), std::string::npos) << reason;
    EXPECT_TRUE(ReadBytes(path) == bytes);
}

}  // namespace
}  // namespace velkin::testing
