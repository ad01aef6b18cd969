// Peak memory of `velkin-cli set` on a file just under the 16 MB limit, of
// tiny keys, counted at the allocator: at most four times the file. It was
// ten: the command listed every key of the file (one entry each) before it
// wrote, and the write read the file once more.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "TestFiles.h"
#include "cli/Commands.h"
#include "cli/KeyEdit.h"

TEST(SetMemory, SixteenMegabytesOfTinyKeysCostAtMostFourTimesTheFile) {
    const testsupport::ScratchFolder folder("velkin-cli-memory");
    const std::string path = (folder / "tiny.plr").string();
    std::size_t size = 0;
    {
        std::string block;
        for (int key = 0; key < 1000; ++key)
            block.append(1, 'K')
                .append(std::to_string(key))
                .append(1, '=')
                .append(std::to_string(key % 10))
                .append("\r\n");
        std::string bytes;
        for (int section = 0; bytes.size() + block.size() < (std::size_t{16} << 20) - 4096;
             ++section)
            bytes.append("[S").append(std::to_string(section)).append("]\r\n").append(block);
        size = bytes.size();
        testsupport::WriteBytes(path, bytes);
    }
    std::ostringstream out, err;
    const std::vector<std::string> edits = {"S7", "K5", "55", "Driver", "Driver Name", "Sam"};
    testsupport::StartPeak();
    EXPECT_EQ(velkin::cli::Set(path, velkin::cli::KeyEdits(edits), false, {out, err}),
              velkin::cli::kExitOk)
        << err.str();
    const std::size_t peak = testsupport::PeakSinceStart();
    std::printf("set on %zu bytes peaked at %zu bytes allocated (%.2fx)\n", size, peak,
                static_cast<double>(peak) / static_cast<double>(size));
    EXPECT_LE(peak, 4 * size);
    const std::string after = testsupport::ReadBytes(path);
    EXPECT_NE(after.find("[S7]\r\nK0=0\r\nK1=1\r\nK2=2\r\nK3=3\r\nK4=4\r\nK5=55\r\n"),
              std::string::npos);
    EXPECT_NE(after.find("[Driver]\r\nDriver Name=Sam\r\n"), std::string::npos);
}
