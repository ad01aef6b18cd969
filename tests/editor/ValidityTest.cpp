// The line under the new-value field: whether the typed text fits the key's
// type and range, for every type; a hint that never stops a save.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "profile/ProfileAccess.h"

namespace {

struct ValidityCase {
    const char* section;
    const char* key;
    const char* typed;
    const char* line;
};

}  // namespace

TEST_F(EditorTest, TheValidityLineSaysWhetherTheTypedTextFits) {
    const ValidityCase cases[] = {
        {"Driving Aids", "Throttle Control", "1", ""},
        {"Driving Aids", "Throttle Control", "2", "Not 0 or 1"},
        {"Driving Aids", "Throttle Control", "yes", "Not 0 or 1"},
        {"Driving Aids", "Steering Help Functionality", "5", ""},
        {"Driving Aids", "Steering Help Functionality", "6", "Outside the range 0 to 5"},
        {"Driving Aids", "Steering Help Functionality", "-1", "Outside the range 0 to 5"},
        {"Driving Aids", "Steering Help Functionality", "4.5", "Not a whole number"},
        {"Driving Aids", "Manual Shift Override Time", "0.125", ""},
        {"Driving Aids", "Manual Shift Override Time", "0.12345", "More than 4 decimal places"},
        {"Driving Aids", "Manual Shift Override Time", "21", "Outside the range 0 to 20"},
        {"Driving Aids", "Manual Shift Override Time", "fast", "Not a number"},
        {"Driver", "Starting Driver", "-3", ""},
        {"Driver", "Starting Driver", "1.5", "Not a whole number"},
        {"Driver", "Driver Name", "any text at all", ""},
        {"TRACK", "Track File", "", ""},
        {"Driving Aids", "MoTeC LogFolder", "not checked", ""},
    };
    StartWithFile();
    for (const ValidityCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- \"" + c.typed + "\"");
        ShowKey(c.section, c.key);
        ui->Type(c.typed);
        EXPECT_EQ(ui->Text(IDC_VALIDITY), c.line);
        ui->Click(IDC_REVERT);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorTest, TheValidityLineFollowsTheKeyShown) {
    StartWithFile();
    ShowKey("Driving Aids", "Brake Help");  // the file holds "true"
    EXPECT_EQ(ui->Text(IDC_VALIDITY), "Not 0 or 1");
    ui->SelectKey("Throttle Control");
    EXPECT_EQ(ui->Text(IDC_VALIDITY), "");
    ui->Type("7");
    EXPECT_EQ(ui->Text(IDC_VALIDITY), "Not 0 or 1");
    ui->SelectSection("Driver");  // no key shown: nothing to say
    EXPECT_EQ(ui->Text(IDC_VALIDITY), "");
    ui->Type("7");
    EXPECT_EQ(ui->Text(IDC_VALIDITY), "");
}

TEST_F(EditorTest, AValueThatDoesNotFitIsStillSaved) {
    StartWithFile();
    ShowKey("Driving Aids", "Steering Help Functionality");
    ui->Type("9");
    EXPECT_EQ(ui->Text(IDC_VALIDITY), "Outside the range 0 to 5");
    ui->Click(IDC_SAVE_CURRENT_KEY);
    EXPECT_EQ(FileValue("Steering Help Functionality"), "9");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "9");
    EXPECT_EQ(ui->Text(IDC_VALIDITY), "Outside the range 0 to 5");
    EXPECT_TRUE(boxes.shown.empty());
}

// Guards a value no profile can store ("//" would start a comment and cut
// it): the validity line says why while it is typed, and Save refuses it in
// the same words, leaving the file as it was and the value staged.
TEST_F(EditorTest, AValueThatCannotBeStoredIsSaidWhileTypedAndRefusedInTheSameWords) {
    StartWithFile();
    const std::string before = guitest::ReadFileText(plr);
    ShowKey("Driver", "Driver Name");
    ui->Type("Sam // x");
    const std::string reason = velkin::WhyValueCannotBeStored("Sam // x");
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(ui->Text(IDC_VALIDITY), reason);
    ui->Click(IDC_SAVE_CURRENT_KEY);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("[Driver] Driver Name: " + reason), std::string::npos)
        << boxes.shown[0].text;
    EXPECT_EQ(guitest::ReadFileText(plr), before);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);
}
