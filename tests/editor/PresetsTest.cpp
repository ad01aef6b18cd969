// Presets in the main window, end to end: a preset saved from a section with
// Save as Preset, the values changed and saved, the preset applied from the
// Presets menu (built when it opens) as one undo step, undone, applied again
// and saved; and a preset holding keys of another machine asks once, No
// leaving them as they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "editor/MainWindowTexts.h"
#include "TestFiles.h"
#include "winui/WideText.h"

using guitest::ReadFileText;
using guitest::WriteFileText;

namespace {

// The main menu's Presets popup.
HMENU PresetsMenu(HWND window) {
    HMENU bar = GetMenu(window);
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        HMENU popup = GetSubMenu(bar, i);
        if (popup && GetMenuState(popup, ID_PRESET_SAVE, MF_BYCOMMAND) != UINT(-1))
            return popup;
    }
    return nullptr;
}

// The items of a popup, as their texts.
std::vector<std::string> MenuTexts(HMENU popup) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(popup, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        texts.push_back(velkin::winui::Utf8(text));
    }
    return texts;
}

class PresetsTest : public EditorTest {
protected:
    std::string presets = folder.File("presets");

    // Opens the Presets menu as the system does before it shows it.
    HMENU OpenPresetsMenu() {
        HMENU popup = PresetsMenu(dialog->Handle());
        EXPECT_NE(popup, nullptr);
        SendMessageW(dialog->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 2);
        return popup;
    }

    // The value the editor holds for a key: staged, else the file's.
    std::string Held(const std::string& section, const std::string& key) {
        ShowKey(section, key);
        return ui->Text(IDC_NEW_VALUE);
    }
};

}  // namespace

// Guards the whole path a user takes: Save as Preset from the Driver section
// leaves this machine's key unticked and writes the others; changed values
// are put back by the preset from the menu, one undo step named after it,
// and nothing reaches the file until Save All.
TEST_F(PresetsTest, SaveFromASectionApplyFromTheMenuUndoApplyAgainAndSave) {
    StartWithFile();
    ui->SelectSection("Driver");

    std::vector<std::string> keys;
    std::string ticks;
    guitest::RealWindowAnswer save(
        [](HWND hwnd) { return guitest::WindowText(hwnd) == "Save as Preset"; },
        [&](HWND found) {
            HWND list = GetDlgItem(found, IDC_PRESET_KEYS);
            const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char text[256] = {};
                LVITEMA item = {};
                item.iSubItem = 1;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(&item));
                keys.push_back(text);
                const UINT state = static_cast<UINT>(SendMessageA(
                    list, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_STATEIMAGEMASK));
                ticks += (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? 'x' : '.';
            }
            SetWindowTextW(GetDlgItem(found, IDC_PRESET_NAME), L"League night");
            SetWindowTextW(GetDlgItem(found, IDC_PRESET_DESCRIPTION), L"The league's driver");
            PostMessageA(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
        });
    ui->Command(ID_PRESET_SAVE);
    ASSERT_TRUE(save.Answered());
    EXPECT_EQ(keys, (std::vector<std::string>{"Profile Vehicle File", "Driver Name", "Nationality",
                                              "Starting Driver", "AI Controls Driver #2"}));
    EXPECT_EQ(ticks, ".xxxx");
    const std::string preset = presets + "\\League night.plr";
    EXPECT_EQ(ReadFileText(preset),
              "// Velkin preset: League night\r\n// The league's driver\r\n\r\n[Driver]\r\n"
              "Driver Name=\"Ann Driver\"\r\nNationality=\"\"\r\nStarting Driver=\"0\"\r\n"
              "AI Controls Driver #2=\"1\"\r\n");
    ASSERT_EQ(boxes.shown.size(), 1u);  // where it was saved
    EXPECT_NE(boxes.shown[0].text.find("League night"), std::string::npos);

    // The values changed and saved.
    ShowKey("Driver", "Driver Name");
    ui->Type("Someone Else");
    ShowKey("Driver", "Starting Driver");
    ui->Type("1");
    ui->Click(IDC_SAVE_ALL);
    ASSERT_EQ(FileValue("Driver Name"), "Someone Else");
    const std::string changed = ReadFileText(plr);

    HMENU menu = OpenPresetsMenu();
    EXPECT_EQ(MenuTexts(menu),
              (std::vector<std::string>{"&Save as Preset...", "", "&1 League night", "",
                                        "&Manage Presets..."}));
    EXPECT_TRUE(guitest::MenuItemEnabled(dialog->Handle(), ID_PRESET_FIRST));
    ui->Command(ID_PRESET_FIRST);
    EXPECT_EQ(Held("Driver", "Driver Name"), "Ann Driver");
    EXPECT_EQ(Held("Driver", "Starting Driver"), "0");
    EXPECT_NE(ui->Text(IDC_STATUS).find("Preset League night: 2 values changed, 2 already so"),
              std::string::npos)
        << ui->Text(IDC_STATUS);
    EXPECT_EQ(ReadFileText(plr), changed);
    EXPECT_EQ(guitest::MenuItemText(dialog->Handle(), ID_EDIT_UNDO),
              "&Undo Preset League night (2 values)\tCtrl+Z");

    ui->Command(ID_EDIT_UNDO);
    EXPECT_EQ(Held("Driver", "Driver Name"), "Someone Else");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);

    OpenPresetsMenu();
    ui->Command(ID_PRESET_FIRST);
    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(FileValue("Driver Name"), "Ann Driver");
    EXPECT_EQ(FileValue("Starting Driver"), "0");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// Guards the machine keys: a preset from another machine asks once, with No
// the default, and No leaves those keys as they were while the rest is taken.
// A preset added to the folder shows in the menu the next time it opens.
TEST_F(PresetsTest, APresetWithMachineKeysAsksAndNoLeavesThemAsTheyWere) {
    StartWithFile();
    OpenPresetsMenu();
    EXPECT_EQ(MenuTexts(PresetsMenu(dialog->Handle()))[2], "(no presets in the folder)");
    CreateDirectoryA(presets.c_str(), nullptr);
    WriteFileText(presets + "\\friend.plr",
                  "// Velkin preset: friend\r\n[TRACK]\r\nTrack File=\"C:\\Theirs\\x.trk\"\r\n"
                  "[Driving Aids]\r\nMoTeC LogFolder=\"D:\\Logs\"\r\n"
                  "[Driver]\r\nNationality=\"NZ\"\r\n");
    HMENU menu = OpenPresetsMenu();
    ASSERT_EQ(MenuTexts(menu)[2], "&1 friend");

    boxes.Answer(IDNO);
    ui->Command(ID_PRESET_FIRST);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "This preset also sets 2 keys that belong to its author's machine (controllers, "
              "screen, paths). Take them too?");
    EXPECT_EQ(boxes.shown[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(boxes.shown[0].flags & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_EQ(Held("TRACK", "Track File"), "Tracks\\Oval\\Oval.trk");
    EXPECT_EQ(Held("Driving Aids", "MoTeC LogFolder"), "UserData\\Log");
    EXPECT_EQ(Held("Driver", "Nationality"), "NZ");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);
    EXPECT_NE(ui->Text(IDC_STATUS).find("2 keys left as they were"), std::string::npos);
}

namespace {

// The shell as a script: a file "recycled" is removed and remembered, a
// folder "opened" is remembered.
class ScriptedShell final : public velkin::ShellActions {
public:
    bool Recycle(const std::filesystem::path& file, std::string*) override {
        recycled.push_back(file.filename().string());
        return DeleteFileW(file.c_str()) != FALSE;
    }
    bool OpenFolder(const std::filesystem::path& folder) override {
        opened.push_back(folder);
        return true;
    }
    std::vector<std::string> recycled;
    std::vector<std::filesystem::path> opened;
};

std::vector<std::string> ListTexts(HWND list) {
    std::vector<std::string> texts;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(velkin::winui::Utf8(text));
    }
    return texts;
}

void Choose(HWND dialog, int index) {
    HWND list = GetDlgItem(dialog, IDC_PRESET_LIST);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_PRESET_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

}  // namespace

// Guards Manage Presets: the keys of the preset chosen (programs and this
// machine's keys marked), rename, delete to the recycle bin after a question,
// an import that refuses a file that is not a profile and shows the programs
// a preset names before it is copied in, the folder opened, and Apply.
TEST_F(PresetsTest, ManagePresetsRenamesDeletesImportsOpensAndApplies) {
    ScriptedShell shell;
    dialog = std::make_unique<CVelkinDlg>(nullptr, picker, shell);
    ASSERT_NE(dialog->Create(), nullptr);
    ui = std::make_unique<guitest::Driver>(*dialog);
    picker.answers.push_back(plr);
    ui->Click(IDC_OPEN_PLR);
    CreateDirectoryA(presets.c_str(), nullptr);
    WriteFileText(presets + "\\alpha.plr", "[Driver]\r\nNationality=\"FR\"\r\n");
    WriteFileText(
        presets + "\\beta.plr",
        "// Velkin preset: beta\r\n// from a friend\r\n[Driver]\r\nNationality=\"NZ\"\r\n"
        "[Driving Aids]\r\nData Acquisition EXE=\"C:\\x.exe\"\r\nMoTeC LogFolder=\"D:\\L\"\r\n");
    const std::string picture = folder.File("picture.plr");
    WriteFileText(picture, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
    const std::string sent = folder.File("sent.plr");
    WriteFileText(sent, "[Driving Aids]\r\nData Acquisition EXE=\"run.bat\"\r\n");
    picker.answers.push_back(picture);
    picker.answers.push_back(sent);
    picker.answers.push_back(sent);

    std::vector<std::string> names, keys, afterRename, afterDelete, afterImport;
    std::size_t boxesBeforeImport = 0;
    guitest::RealWindowAnswer manage(
        [](HWND hwnd) { return guitest::WindowText(hwnd) == "Manage Presets"; },
        [&](HWND found) {
            HWND list = GetDlgItem(found, IDC_PRESET_LIST);
            names = ListTexts(list);
            Choose(found, 1);
            keys = ListTexts(GetDlgItem(found, IDC_PRESET_SHOWN_KEYS));
            SetWindowTextW(GetDlgItem(found, IDC_PRESET_NEW_NAME), L"Beta Two");
            SendMessageW(GetDlgItem(found, IDC_PRESET_RENAME), BM_CLICK, 0, 0);
            afterRename = ListTexts(list);
            Choose(found, 0);
            boxes.Answer(IDYES);
            SendMessageW(GetDlgItem(found, IDC_PRESET_DELETE), BM_CLICK, 0, 0);
            afterDelete = ListTexts(list);
            boxesBeforeImport = boxes.shown.size();
            SendMessageW(GetDlgItem(found, IDC_PRESET_IMPORT), BM_CLICK, 0, 0);  // the picture
            boxes.Answer(IDNO);
            SendMessageW(GetDlgItem(found, IDC_PRESET_IMPORT), BM_CLICK, 0, 0);  // not copied
            boxes.Answer(IDYES);
            SendMessageW(GetDlgItem(found, IDC_PRESET_IMPORT), BM_CLICK, 0, 0);  // copied
            afterImport = ListTexts(list);
            SendMessageW(GetDlgItem(found, IDC_PRESET_OPEN_FOLDER), BM_CLICK, 0, 0);
            Choose(found, 0);    // Beta Two
            boxes.Answer(IDNO);  // its machine key
            boxes.Answer(IDNO);  // its program
            PostMessageW(GetDlgItem(found, IDC_PRESET_APPLY), BM_CLICK, 0, 0);
        });
    ui->Command(ID_PRESET_MANAGE);
    ASSERT_TRUE(manage.Answered());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "from a friend", "Driver / Nationality = NZ",
                        "Driving Aids / Data Acquisition EXE = C:\\x.exe   (a program)",
                        "Driving Aids / MoTeC LogFolder = D:\\L   (this machine)"}));
    EXPECT_EQ(afterRename, (std::vector<std::string>{"alpha", "Beta Two"}));
    EXPECT_NE(ReadFileText(presets + "\\Beta Two.plr").find("// Velkin preset: Beta Two\r\n"),
              std::string::npos);
    EXPECT_FALSE(guitest::FileExists(presets + "\\beta.plr"));
    EXPECT_EQ(shell.recycled, std::vector<std::string>{"alpha.plr"});
    EXPECT_EQ(afterDelete, std::vector<std::string>{"Beta Two"});
    EXPECT_EQ(afterImport, (std::vector<std::string>{"Beta Two", "sent"}));
    ASSERT_EQ(shell.opened.size(), 1u);

    ASSERT_GE(boxes.shown.size(), boxesBeforeImport + 3);
    EXPECT_NE(boxes.shown[boxesBeforeImport].text.find("was not copied"), std::string::npos);
    const std::string programs = boxes.shown[boxesBeforeImport + 1].text;
    EXPECT_NE(programs.find("Driving Aids / Data Acquisition EXE = run.bat"), std::string::npos)
        << programs;
    EXPECT_EQ(boxes.shown[boxesBeforeImport + 1].flags & MB_DEFMASK,
              static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_EQ(boxes.shown.back().text,
              "This preset sets Driving Aids / Data Acquisition EXE to C:\\x.exe, a program the "
              "game may start. Take it?");
    EXPECT_EQ(Held("Driver", "Nationality"), "NZ");
    EXPECT_EQ(Held("Driving Aids", "Data Acquisition EXE"), "");
    EXPECT_EQ(Held("Driving Aids", "MoTeC LogFolder"), "UserData\\Log");
    EXPECT_TRUE(boxes.answers.empty());
}

// Guards the Save as Preset dialog's refusals: a name that cannot be a file
// name says why and keeps the dialog open; a name taken asks before the file
// is replaced, and No keeps the old preset.
TEST_F(PresetsTest, SaveAsPresetRefusesABadNameAndAsksBeforeReplacing) {
    StartWithFile();
    CreateDirectoryA(presets.c_str(), nullptr);
    WriteFileText(presets + "\\Mine.plr", "[Driver]\r\nNationality=\"old\"\r\n");
    ui->SelectSection("Options");
    bool stillOpen = false;
    guitest::RealWindowAnswer save(
        [](HWND hwnd) { return guitest::WindowText(hwnd) == "Save as Preset"; },
        [&](HWND found) {
            SetWindowTextW(GetDlgItem(found, IDC_PRESET_NAME), L"a:b");
            SendMessageW(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
            SetWindowTextW(GetDlgItem(found, IDC_PRESET_NAME), L"mine");
            boxes.Answer(IDNO);
            SendMessageW(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
            stillOpen = IsWindow(found) && IsWindowVisible(found);
            PostMessageW(GetDlgItem(found, IDCANCEL), BM_CLICK, 0, 0);
        });
    ui->Command(ID_PRESET_SAVE);
    ASSERT_TRUE(save.Answered());
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[0].text.find("cannot hold"), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[1].text, "A preset named \"mine\" exists. Replace it?");
    EXPECT_EQ(ReadFileText(presets + "\\Mine.plr"), "[Driver]\r\nNationality=\"old\"\r\n");
}

// Guards the menu's length: forty presets by name, then More Presets...,
// which opens Manage Presets with every one of them listed.
TEST_F(PresetsTest, PastFortyPresetsTheMenuEndsInMorePresets) {
    StartWithFile();
    CreateDirectoryA(presets.c_str(), nullptr);
    for (int i = 0; i < 41; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%02d", 40 - i);  // written out of name order
        WriteFileText(presets + "\\" + name + ".plr", "[Driver]\r\nNationality=\"X\"\r\n");
    }
    const std::vector<std::string> texts = MenuTexts(OpenPresetsMenu());
    ASSERT_EQ(texts.size(), 45u);  // Save as, separator, 40, More, separator, Manage
    EXPECT_EQ(texts[2], "&1 p00");
    EXPECT_EQ(texts[41], "p39");
    EXPECT_EQ(texts[42], "Mo&re Presets...");
    EXPECT_EQ(GetMenuItemID(PresetsMenu(dialog->Handle()), 42), static_cast<UINT>(ID_PRESET_MORE));

    std::size_t listed = 0;
    guitest::RealWindowAnswer manage(
        [](HWND hwnd) { return guitest::WindowText(hwnd) == "Manage Presets"; },
        [&](HWND found) {
            listed = ListTexts(GetDlgItem(found, IDC_PRESET_LIST)).size();
            PostMessageW(GetDlgItem(found, IDCANCEL), BM_CLICK, 0, 0);
        });
    ui->Command(ID_PRESET_MORE);
    ASSERT_TRUE(manage.Answered());
    EXPECT_EQ(listed, 41u);
}

// Guards the access keys when the language is not English: the letters the
// presets take leave those of the menu's own items in that language (in
// French E, G and P, which English leaves to the presets), so that no key
// of the menu stands for two items.
TEST_F(PresetsTest, ThePresetsAccessKeysLeaveTheMenusOwnInEveryLanguage) {
    for (const char* tag : {"en", "de", "fr", "es", "it", "pt-BR", "pl", "ja"}) {
        SCOPED_TRACE(tag);
        WriteFileText(settings, std::string("[QzEdit Options]\r\nLanguage=") + tag + "\r\n");
        StartWithFile();
        CreateDirectoryA(presets.c_str(), nullptr);
        for (int i = 0; i < 41; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "p%02d", i);
            WriteFileText(presets + "\\" + name + ".plr", "[Driver]\r\nNationality=\"X\"\r\n");
        }
        const std::vector<std::string> texts = MenuTexts(OpenPresetsMenu());
        ASSERT_EQ(texts.size(), 45u);
        std::string keys;
        for (const std::string& text : texts)
            if (const char key = velkin::AccessKey(text); key != 0) {
                EXPECT_EQ(keys.find(key), std::string::npos) << key << " again in " << text;
                keys += key;
            }
        // Every preset that can have one has one: 9 digits and the letters left.
        EXPECT_GE(keys.size(), 9u + 26u);
        dialog->Destroy();
        dialog.reset();
    }
}
