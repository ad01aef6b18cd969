// The core reads a table of texts only when it makes a sentence: a read, a
// write and the checks that all go as asked read none. A program of its own,
// so that no other test has read a table before it in the same process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "catalogue/KeyTypes.h"
#include "catalogue/KeysFile.h"
#include "lang/Texts.h"
#include "model/ValueCheck.h"
#include "player/ProfileKeys.h"
#include "profile/OpenCheck.h"
#include "profile/ProfileAccess.h"

namespace {

namespace fs = std::filesystem;

bool AnyTableRead() {
    for (const velkin::lang::Language& language : velkin::lang::Current().Languages()) {
        if (velkin::lang::Current().TableRead(language.tag))
            return true;
    }
    return false;
}

TEST(LeanTexts, WhatGoesAsAskedReadsNoTableAndTheFirstSentenceReadsOne) {
    ASSERT_FALSE(AnyTableRead());
    const testsupport::ScratchFolder scratch{"velkin-lean"};
    const fs::path plr = scratch / "player.plr";
    testsupport::WriteBytes(
        plr, "[Driver]\r\nDriver Name=\"Ann\"\r\n[Options]\r\nKey Repeat Rate=5\r\n");
    const fs::path keys = scratch / "catalogues" / "mine.keys";
    fs::create_directories(keys.parent_path());
    testsupport::WriteBytes(keys, "Driver\tHelmet\tT\t-\tthe helmet's file\r\n");

    // A get: the checks of the file, one key found.
    EXPECT_EQ(velkin::WhyCannotOpen(plr), "");
    EXPECT_EQ(velkin::WhyNotAProfileFile(plr), "");
    velkin::ProfileKeyReader reader;
    std::string reason;
    ASSERT_TRUE(reader.Open(plr, &reason)) << reason;
    EXPECT_EQ(reader.NotAProfile(), "");
    EXPECT_EQ(reader.Value("Driver", "Driver Name"), "Ann");
    char buffer[velkin::kProfileBufferSize] = {};
    EXPECT_EQ(
        velkin::ProfileReadString("Options", "Key Repeat Rate", "", buffer, sizeof buffer, plr), 1);
    // A set, its checks and its write.
    velkin::ProfileWriteBatch batch(plr);
    ASSERT_TRUE(batch.Set("Driver", "Driver Name", "Sam", &reason)) << reason;
    ASSERT_TRUE(batch.Commit(&reason).Ok()) << reason;
    EXPECT_EQ(reason, "");
    // A value that fits, a catalogue of keys without a fault.
    EXPECT_TRUE(velkin::ValueFits(KeyType::WholeNumber, {}, "1"));
    EXPECT_EQ(velkin::CheckValue(KeyType::WholeNumber, {}, "1"), "");
    EXPECT_TRUE(velkin::catalogue::ReadKeysFolder(keys.parent_path()).problems.empty());
    EXPECT_FALSE(AnyTableRead());

    // The first sentence a person reads: English, read then.
    EXPECT_EQ(velkin::CheckValue(KeyType::WholeNumber, {}, "x"), "Not a whole number");
    EXPECT_TRUE(velkin::lang::Current().TableRead("en"));
}

}  // namespace
