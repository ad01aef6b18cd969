#pragma once
// A main dialog created modeless from the real template in a fresh working
// folder, with scripted message boxes and pickers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "session/Settings.h"
#include "editor/resource.h"
#include "lang/Texts.h"
#include "player/ProfileKeys.h"

class EditorTest : public ::testing::Test {
protected:
    guitest::TempFolder folder;
    guitest::ScriptedBoxes boxes;
    guitest::ScriptedPicker picker;
    std::string plr = folder.CopyFixture();
    std::string settings = folder.File(velkin::kSettingsFileName);
    std::unique_ptr<CVelkinDlg> dialog;
    std::unique_ptr<guitest::Driver> ui;
    // The steady clock the status line's words last by (and the session's
    // other waits); the system's for a test that waits for a real program.
    std::chrono::steady_clock::time_point ticks{std::chrono::hours(1)};
    bool systemClock = false;
    // The system's languages the window follows when the settings name none:
    // none, so English, whatever the machine's locale.
    std::vector<std::string> systemLanguages;

    EditorTest() { velkin::lang::Current().Choose("en"); }

    void Start() {
        dialog = std::make_unique<CVelkinDlg>(nullptr, picker);
        if (!systemClock)
            dialog->SetTicks([this] { return ticks; });
        dialog->Language().SetSystemLanguages([this] { return systemLanguages; });
        ASSERT_NE(dialog->Create(), nullptr);
        ui = std::make_unique<guitest::Driver>(*dialog);
    }

    // Starts and opens the test profile through the Open button.
    void StartWithFile() {
        Start();
        picker.answers.push_back(plr);
        ui->Click(IDC_OPEN_PLR);
        ASSERT_TRUE(dialog->Session().FileOpen());
    }

    // Puts the profile back as a case starts from, and forgets the saves an
    // earlier case made to it: the journal of them would make the save this
    // undoes a value another program put back, offered at a watch tick no case
    // can time. True when there was such a journal.
    bool ResetProfile(const std::string& text) {
        guitest::WriteFileText(plr, text);
        const std::filesystem::path name = std::filesystem::path(plr).filename();
        return std::filesystem::remove(std::filesystem::path(folder.File("backups")) /
                                       (name.string() + " saves.txt"));
    }

    // Writes the settings file through the settings type, as the program does.
    void SaveSettings(const velkin::EditorSettings& values) {
        ASSERT_TRUE(values.Save(
            settings, velkin::EditorSettings::Options | velkin::EditorSettings::LastFile));
    }
    void SaveSettingsConfirmingEachWrite() {
        velkin::EditorSettings values;
        values.confirmEachWrite = true;
        SaveSettings(values);
    }

    void ShowKey(const std::string& section, const std::string& key) {
        ui->SelectSection(section);
        ui->SelectKey(key);
    }

    // The key's value in the file as the editor shows it (before the
    // comment, quotes removed), and its whole text after '='.
    std::string FileValue(const std::string& key) const {
        const std::optional<std::string> text = guitest::LineValue(plr, key);
        return text ? velkin::ShownValue(*text).value_or("<absent>") : "<absent>";
    }
    std::string FileLine(const std::string& key) const {
        return guitest::LineValue(plr, key).value_or("<absent>");
    }

    // The status line once its words on work just done have gone: the clock
    // moved past them, and the window's timer came.
    std::string CountLine() {
        ticks += velkin::EditorSession::kWordLasts;
        SendMessageA(dialog->Handle(), WM_TIMER, CVelkinDlg::kWatchTimer, 0);
        return ui->Text(IDC_STATUS);
    }

    void TearDown() override {
        if (dialog)
            dialog->Destroy();
    }
};
