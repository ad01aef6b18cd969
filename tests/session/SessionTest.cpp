// The session's open file, its unsaved edits and the question before they
// go, its settings (read once, failures to store them reported) and the
// model's confirmations asked through the host.
#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>

#include "SessionTestSupport.h"

using Answer = velkin::SessionHost::Answer;

TEST_F(SessionTest, OpenRemembersTheFileFirstAndLastFileOnlyWhileTheOptionIsOn) {
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "reopen on" : "reopen off");
        std::filesystem::remove(settings);
        velkin::EditorSettings values;
        values.openLastAtStartup = reopen;
        values.lastFile = "C:\\old.plr";
        values.recentFiles = {Path("older.plr")};
        ASSERT_TRUE(values.Save(settings, velkin::EditorSettings::All));

        StartWithFile();
        EXPECT_TRUE(session->FileOpen());
        EXPECT_EQ(session->FilePath(), plr);
        const velkin::EditorSettings stored = velkin::EditorSettings::Load(settings);
        EXPECT_EQ(stored.recentFiles, (std::vector<std::filesystem::path>{plr, Path("older.plr")}));
        EXPECT_EQ(session->RecentFiles(), stored.recentFiles);
        EXPECT_EQ(stored.lastFile, reopen ? plr : "C:\\old.plr");
        // What the next start reopens.
        Start();
        EXPECT_EQ(session->FileToReopen(), reopen ? plr : "");
    }
    EXPECT_TRUE(host.shown.empty());
}

// The settings file is the editor's own: the rule that keeps writes out of
// files that are not profiles must not stop the settings from being stored.
TEST_F(SessionTest, SettingsAreStoredInASettingsFileThatIsNotAProfile) {
    std::string garbage = "PNG\x1a";
    for (int i = 0; i < 200; ++i)
        garbage += static_cast<char>(i * 37 % 251 + 1);
    testsupport::WriteBytes(settings, garbage);
    StartWithFile();
    EXPECT_TRUE(session->FileOpen());
    EXPECT_TRUE(host.shown.empty());  // no "could not save its settings"
    EXPECT_EQ(velkin::EditorSettings::Load(settings).recentFiles,
              std::vector<std::filesystem::path>{plr});
}

// The settings are one value read at the start: a later change of the file
// by someone else does not reach the running session, and what it stores is
// what it holds.
TEST_F(SessionTest, SettingsAreReadOnceAtTheStart) {
    testsupport::WriteBytes(settings, "[QzEdit Options]\r\nConfirm Each Write=1\r\n");
    Start();
    EXPECT_TRUE(session->Settings().confirmEachWrite);
    testsupport::WriteBytes(settings, "[QzEdit Options]\r\nConfirm Each Write=0\r\n");
    EXPECT_TRUE(session->Settings().confirmEachWrite);

    velkin::EditorSettings chosen = session->Settings();
    chosen.askBeforeDiscarding = false;
    ASSERT_TRUE(session->OptionsChosen(chosen).Ok());
    EXPECT_EQ(LineValue(settings, "Confirm Each Write"), "1");
    EXPECT_EQ(LineValue(settings, "Ask before discarding unsaved changes"), "0");
    EXPECT_FALSE(session->Settings().askBeforeDiscarding);
}

// Guards the user's trust in the options and the recent files: a settings
// file that cannot be written is said so, with where and why, on every kind
// of store; what was asked for still holds for this run.
TEST_F(SessionTest, SettingsThatCannotBeStoredAreReportedWithTheReason) {
    settings = Path("no such folder") + "/QzEditor.qzd";
    struct Case {
        const char* name;
        std::function<velkin::SettingsSaved(velkin::EditorSession&)> store;
    };
    const Case cases[] = {
        {"open", [&](velkin::EditorSession& s) { return s.Open(plr).settings; }},
        {"options",
         [](velkin::EditorSession& s) {
             velkin::EditorSettings chosen = s.Settings();
             chosen.confirmEachWrite = true;
             return s.OptionsChosen(chosen);
         }},
        {"recent file taken off",
         [](velkin::EditorSession& s) { return s.ForgetRecentFile("C:\\gone.plr"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        const velkin::SettingsSaved saved = c.store(*session);
        EXPECT_FALSE(saved.Ok());
        const std::string head = "Velkin could not save its settings in " + settings + ":\n";
        EXPECT_EQ(saved.problem.rfind(head, 0), 0u) << saved.problem;
        EXPECT_GT(saved.problem.size(), head.size()) << "no reason given";
    }
    EXPECT_TRUE(session->Settings().recentFiles.empty());
    Start();
    ASSERT_TRUE(session->Open(plr).opened);
    EXPECT_EQ(session->RecentFiles(), std::vector<std::filesystem::path>{plr});
    EXPECT_FALSE(std::filesystem::exists(settings));
}

TEST_F(SessionTest, StagedAndTypedValuesMakeTheUnsavedCount) {
    StartWithFile();
    EXPECT_EQ(session->UnsavedCount(), 0u);
    EXPECT_EQ(session->StatusLine(), plr + "  |  no unsaved changes");

    Stage("Driver", "Driver Name", "Sam");
    Stage("TRACK", "Track Description", "Road");
    EXPECT_EQ(session->UnsavedCount(), 2u);

    struct Case {
        const char* section;
        const char* key;
        const char* text;
        bool typedEdit;
        std::size_t count;
    };
    const Case cases[] = {
        {"Driver", "Nationality", "NZL", true, 3},         // typed for a key not staged: one more
        {"Driver", "Driver Name", "Other", true, 2},       // typed over a staged key: counted once
        {"Driver", "Nationality", "", false, 2},           // the file's value: nothing
        {"TRACK", "Track Description", "Road", false, 2},  // the staged value: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " typed as '" + c.text + "'");
        Type(c.section, c.key, c.text);
        EXPECT_EQ(session->HasTypedEdit(), c.typedEdit);
        EXPECT_EQ(session->UnsavedCount(), c.count);
    }
    host.typed.reset();
    EXPECT_EQ(session->StatusLine(), plr + "  |  2 unsaved changes");

    const auto [s, k] = Address("Driver", "Driver Name");
    EXPECT_TRUE(session->Revert({s, k}));
    EXPECT_EQ(session->UnsavedCount(), 1u);
    const std::vector<velkin::UnsavedChange> left = session->UnsavedChanges();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].keyName, "Track Description");
    EXPECT_EQ(left[0].newValue, "Road");
    session->Unstage(left);
    EXPECT_EQ(session->UnsavedCount(), 0u);
    EXPECT_EQ(testsupport::ReadBytes(plr), original);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(SessionTest, TheQuestionBeforeUnsavedEditsGoFollowsTheAnswer) {
    struct Case {
        Answer answer;
        bool goOn;
        const char* driverName;  // the value in the file afterwards
        std::size_t unsaved;
    };
    const Case cases[] = {
        {Answer::Cancel, false, "Ann Driver", 2},
        {Answer::No, true, "Ann Driver", 2},
        {Answer::Yes, true, "Typed", 0},  // the typed text is staged and saved too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        testsupport::WriteBytes(plr, original);
        host.shown.clear();
        StartWithFile();
        Stage("TRACK", "Track Description", "Staged");
        Type("Driver", "Driver Name", "Typed");
        host.threeWay.push_back(c.answer);
        EXPECT_EQ(session->QueryKeepOrDiscard(), c.goOn);
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0].kind, "YesNoCancel");
        EXPECT_EQ(host.shown[0].text, "Save changes to test.plr?");
        EXPECT_EQ(FileValue("Driver Name"), c.driverName);
        EXPECT_EQ(session->UnsavedCount(), c.unsaved);
        host.typed.reset();
    }

    // Nothing unsaved, or the option off: nothing is asked.
    host.shown.clear();
    StartWithFile();
    EXPECT_TRUE(session->QueryKeepOrDiscard());
    velkin::EditorSettings off = session->Settings();
    off.askBeforeDiscarding = false;
    ASSERT_TRUE(session->OptionsChosen(off).Ok());
    Stage("TRACK", "Track Description", "Dropped");
    EXPECT_TRUE(session->QueryKeepOrDiscard());
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(SessionTest, OpeningAnotherFileAsksFirstAndCancelKeepsEverything) {
    const std::string other = CopyProfile("other.plr");
    StartWithFile();
    Stage("Driver", "Driver Name", "Kept");
    host.threeWay = {Answer::Cancel, Answer::Yes};
    EXPECT_FALSE(session->Open(other).opened);
    EXPECT_EQ(session->FilePath(), plr);
    EXPECT_EQ(session->UnsavedCount(), 1u);
    EXPECT_EQ(session->RecentFiles(), std::vector<std::filesystem::path>{plr});

    EXPECT_TRUE(session->Open(other).opened);
    EXPECT_EQ(session->FilePath(), other);
    EXPECT_EQ(FileValue("Driver Name"), "Kept");
    EXPECT_EQ(session->RecentFiles(), (std::vector<std::filesystem::path>{other, plr}));
}

TEST_F(SessionTest, SaveKeyWritesThatKeyAloneAndSaveAllTheRest) {
    StartWithFile();
    Stage("TRACK", "Track Description", "Later");
    const auto [s, k] = Address("Driver", "Driver Name");
    session->SaveKey({s, k}, "Sam Q");
    EXPECT_EQ(FileValue("Driver Name"), "Sam Q");
    EXPECT_EQ(FileLine("Track Description"), "\"Oval Speedway\"");
    EXPECT_EQ(session->UnsavedCount(), 1u);
    session->SaveAll();
    EXPECT_EQ(FileValue("Track Description"), "Later");
    EXPECT_EQ(session->UnsavedCount(), 0u);
    EXPECT_TRUE(host.shown.empty());
}

// The model's confirmations reach the user through the host, with their own
// captions, and only while the session writes.
TEST_F(SessionTest, ConfirmEachWriteAsksThroughTheHost) {
    testsupport::WriteBytes(settings, "[QzEdit Options]\r\nConfirm Each Write=1\r\n");
    StartWithFile();
    Stage("Driver", "Driver Name", "Confirmed");
    Stage("TRACK", "Track Description", "Refused");
    // Each of the twelve sections asks first; Driver and TRACK say yes and
    // then confirm or refuse their key.
    std::vector<std::string> sectionNames;
    for (const char* name = session->File().FirstSectionName(); name;
         name = session->File().NextSectionName())
        sectionNames.push_back(name);
    for (const std::string& name : sectionNames) {
        if (name == "TRACK") {
            host.twoWay.push_back(true);
            host.twoWay.push_back(false);
        } else if (name == "Driver") {
            host.twoWay.push_back(true);
            host.twoWay.push_back(true);
        } else {
            host.twoWay.push_back(false);
        }
    }
    session->SaveAll();
    EXPECT_TRUE(host.twoWay.empty());
    ASSERT_EQ(host.shown.size(), 14u);
    EXPECT_EQ(host.shown[0].kind, "ConfirmYesNo");
    EXPECT_EQ(host.shown[0].text, "Confirm Each changed item?");
    EXPECT_EQ(host.shown[0].caption, "Qz Editor");
    std::size_t confirmations = 0;
    for (const FakeHost::Shown& shown : host.shown) {
        if (shown.kind != "ConfirmOkCancel")
            continue;
        ++confirmations;
        EXPECT_EQ(shown.caption, "Qz ED Confirmation");
        EXPECT_EQ(shown.text.rfind("About to write value of:", 0), 0u) << shown.text;
    }
    EXPECT_EQ(confirmations, 2u);
    EXPECT_EQ(FileValue("Driver Name"), "Confirmed");
    EXPECT_EQ(FileLine("Track Description"), "\"Oval Speedway\"");
    EXPECT_EQ(session->UnsavedCount(), 1u);
}

TEST_F(SessionTest, AFailedWriteIsToldWithTheFileAndTheReasonAndStaysStaged) {
    StartWithFile();
    Stage("Driver", "Driver Name", "Blocked");
    std::filesystem::permissions(
        plr, std::filesystem::perms::all & ~std::filesystem::perms::owner_write &
                 ~std::filesystem::perms::group_write & ~std::filesystem::perms::others_write);
    session->SaveAll();
    ASSERT_EQ(Kinds(), std::vector<std::string>{"Warn"});
    const std::string head = "Velkin could not write to " + plr + ":\n\n[Driver] Driver Name: ";
    EXPECT_EQ(host.shown[0].text.rfind(head, 0), 0u) << host.shown[0].text;
    EXPECT_GT(host.shown[0].text.size(), head.size());
    EXPECT_EQ(testsupport::ReadBytes(plr), original);
    EXPECT_EQ(session->UnsavedCount(), 1u);
}

TEST_F(SessionTest, ImportStagesTheChosenRowsAsIfTyped) {
    const std::string other = CopyProfile("preset.plr");
    std::string text = testsupport::ReadBytes(other);
    text.replace(text.find("\"Oval Speedway\""), 15, "\"Road Course\"");
    testsupport::WriteBytes(other, text);
    StartWithFile();
    std::vector<velkin::ComparisonRow> rows;
    std::string reason;
    ASSERT_TRUE(session->ImportRows(other, rows, &reason)) << reason;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key.KeyName(), "Track Description");
    EXPECT_EQ(session->StageImport(rows), "");
    EXPECT_EQ(session->UnsavedCount(), 1u);
    EXPECT_EQ(testsupport::ReadBytes(plr), original);
    // Staged, the import offers nothing more.
    ASSERT_TRUE(session->ImportRows(other, rows, &reason));
    EXPECT_TRUE(rows.empty());
}

TEST_F(SessionTest, WithNoFileOpenNothingIsWrittenAndStagingFails) {
    Start();
    EXPECT_FALSE(session->FileOpen());
    EXPECT_EQ(session->StatusLine(), "");
    EXPECT_EQ(session->UnsavedCount(), 0u);
    EXPECT_TRUE(session->QueryKeepOrDiscard());
    session->SaveAll();
    EXPECT_THROW(session->Stage({0, 0}, "x"), std::invalid_argument);
    EXPECT_TRUE(host.shown.empty());
}

// The window's place is kept in keys of their own: an older settings file
// (or one with a number missing or spoilt) gives no place and the window
// its designed one; storing a place the settings hold already writes
// nothing, so that a start and an end without a move leave the file alone.
TEST_F(SessionTest, TheWindowsPlaceIsStoredInKeysOfItsOwnAndOlderFilesStillRead) {
    const std::string options = "[QzEdit Options]\r\nConfirm Each Write=1\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::optional<velkin::WindowPlace> place;
    };
    const Case cases[] = {
        {"older file", options, std::nullopt},
        {"every key",
         options + "[Main Window]\r\nLeft=-1900\r\nTop=40\r\nWidth=1200\r\n"
                   "Height=700\r\nMaximized=1\r\n",
         velkin::WindowPlace{-1900, 40, 1200, 700, true}},
        {"no Maximized",
         options + "[Main Window]\r\nLeft=0\r\nTop=0\r\nWidth=800\r\nHeight=600\r\n",
         velkin::WindowPlace{0, 0, 800, 600, false}},
        {"a number missing", options + "[Main Window]\r\nLeft=10\r\nWidth=800\r\nHeight=600\r\n",
         std::nullopt},
        {"a number spoilt",
         options + "[Main Window]\r\nLeft=10\r\nTop=1O\r\nWidth=800\r\nHeight=600\r\n",
         std::nullopt},
        {"no size", options + "[Main Window]\r\nLeft=10\r\nTop=10\r\nWidth=0\r\nHeight=600\r\n",
         std::nullopt},
        // Numbers at the ends of an int: the window's arithmetic overflowed.
        {"beyond any screen",
         options + "[Main Window]\r\nLeft=-2147483648\r\nTop=10\r\nWidth=800\r\nHeight=600\r\n",
         std::nullopt},
        {"a size beyond any screen",
         options + "[Main Window]\r\nLeft=0\r\nTop=-10\r\nWidth=800\r\nHeight=2147483000\r\n",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteBytes(settings, c.text);
        Start();
        EXPECT_EQ(session->Settings().window, c.place);
        EXPECT_TRUE(session->Settings().confirmEachWrite);
    }

    testsupport::WriteBytes(settings, options);
    Start();
    const velkin::WindowPlace place{100, 50, 900, 650, false};
    ASSERT_TRUE(session->WindowPlaced(place).Ok());
    EXPECT_EQ(velkin::EditorSettings::Load(settings).window, place);
    EXPECT_EQ(LineValue(settings, "Confirm Each Write"), "1") << "the other settings stay";
    const std::string stored = testsupport::ReadBytes(settings);
    testsupport::WriteBytes(settings, stored + "; a mark\r\n");
    ASSERT_TRUE(session->WindowPlaced(place).Ok());
    EXPECT_EQ(testsupport::ReadBytes(settings), stored + "; a mark\r\n")
        << "nothing new, nothing written";
    ASSERT_TRUE(session->WindowPlaced({100, 50, 900, 650, true}).Ok());
    EXPECT_EQ(LineValue(settings, "Maximized"), "1");
}

// The last file at start is opened as any file is: one that cannot be is
// refused with the message every open gives, the path named in full (a NUL
// or a line break in it shown, never cut at: the part before it names a
// real profile here), taken off Last File, and no file is open, so no save
// can make a file there.
TEST_F(SessionTest, ALastFileThatCannotBeOpenedIsRefusedForgottenAndNoFileIsOpen) {
    const std::string gone = Path("gone.plr");
    const std::string loop = Path("loop.plr");
#ifdef _WIN32
    const std::string device = "NUL";
    // Held by a handle that shares nothing: the open is refused.
    const std::string held = CopyProfile("held.plr");
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const std::string unreadable = held;
#else
    const std::string device = "/dev/null";
    // A link that names itself: root too is refused it.
    std::filesystem::create_symlink(loop, loop);
    const std::string unreadable = loop;
#endif
    const std::string noName =
        "The path holds a NUL character or a line break, which no file name holds.";
    struct Case {
        const char* name;
        std::string stored;  // Last File's bytes in the settings file
        std::string shown;   // the path as the message names it
        std::string reason;  // "" for a file that opens
    };
    const Case cases[] = {
        {"gone", gone, gone, "There is no such file."},
        {"folder", scratch.Path().string(), scratch.Path().string(),
         "This is a folder, not a file."},
        {"device", device, device, "This is not an ordinary file (a device or a pipe)."},
        {"NUL", plr + std::string(1, '\0') + ".old", plr + "<NUL>.old", noName},
        {"line feed alone", plr + "\n.old", plr + "<LF>.old", noName},
        {"carriage return alone", plr + "\r.old", plr + "<CR>.old", noName},
        {"unreadable", unreadable, unreadable, "The file cannot be read: "},
        {"a profile", plr, plr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteBytes(settings,
                                "[QzEdit Options]\r\nOpen last edit file at startup=1\r\n"
                                "Last File=" + c.stored + "\r\n[Recent Files]\r\nFile1=" + plr +
                                    "\r\n");
        Start();
        const velkin::EditorSession::Reopened reopened = session->ReopenLast();
        EXPECT_TRUE(reopened.settings.Ok()) << reopened.settings.problem;
        if (c.reason.empty()) {
            EXPECT_EQ(reopened.problem, "");
            EXPECT_TRUE(session->FileOpen());
            EXPECT_EQ(session->FilePath(), plr);
            EXPECT_EQ(velkin::EditorSettings::Load(settings).lastFile, plr);
            continue;
        }
        const std::string head = "Velkin cannot open\n" + c.shown + "\n\n" + c.reason;
        EXPECT_EQ(reopened.problem.substr(0, head.size()), head);
        EXPECT_FALSE(session->FileOpen());
        EXPECT_EQ(session->StatusLine(), "");
        // Forgotten: the next start opens nothing; the recent files stay.
        const velkin::EditorSettings stored = velkin::EditorSettings::Load(settings);
        EXPECT_EQ(stored.lastFile, "");
        EXPECT_EQ(stored.recentFiles, std::vector<std::filesystem::path>{plr});
        EXPECT_EQ(LineValue(settings, "Last File"), "***");
        Start();
        EXPECT_EQ(session->ReopenLast().problem, "");
        EXPECT_FALSE(session->FileOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(testsupport::ReadBytes(plr), original);
    EXPECT_TRUE(host.shown.empty());
#ifdef _WIN32
    CloseHandle(holder);
#endif
}

// A file that is no profile is said at once, on opening: it opened with
// every value empty and no word, and only a save explained. Saving is off
// for it, and on again once another program makes it a profile.
TEST_F(SessionTest, AFileThatIsNoProfileIsSaidAtOnceAndCannotBeSaved) {
    std::string image("\x89PNG\r\n\x1A\n", 8);
    for (int i = 0; i < 800; ++i)
        image += static_cast<char>((i * 7919) % 251 == 0 ? '=' : (i * 131) % 256);
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("[Driver]\r\nDriver Name=Alex\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string said = "  |  " + velkin::EditorSession::NotAProfileText();
    struct Case {
        const char* name;
        std::string bytes;
        bool profile;
    };
    const Case cases[] = {
        {"an image", image, false},
        {"no section", "Driver Name=Alex\r\n", false},
        {"UTF-16", utf16, false},
        {"too large", "[Driver]\r\n" + std::string(17 << 20, ';') + "\r\n", false},
        {"a profile", original, true},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteBytes(plr, c.bytes);
        StartWithFile();
        EXPECT_EQ(session->CanSave(), c.profile);
        EXPECT_EQ(session->StatusLine(),
                  plr + (c.profile ? "" : said) + "  |  no unsaved changes");
    }
    EXPECT_EQ(velkin::EditorSession::NotAProfileText(),
              "not a profile: shown as far as it can be read; Velkin will not write it");

    // Made a profile by another program: read again, and it may be saved.
    testsupport::WriteBytes(plr, image);
    StartWithFile();
    ASSERT_FALSE(session->CanSave());
    testsupport::WriteBytes(plr, original);
    EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::Reread);
    EXPECT_TRUE(session->CanSave());
    EXPECT_EQ(session->StatusLine().find(said), std::string::npos) << session->StatusLine();
    session->Close();
    EXPECT_FALSE(session->CanSave());
}
