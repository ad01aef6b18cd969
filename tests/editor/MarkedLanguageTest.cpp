// The windows in a language whose every text is its own id in marks
// ("«main.open»", with the access key's & and a menu item's shortcut hint
// kept): the main window with a profile open, every dialog and the message
// boxes a table of actions shows are read whole, and every text must be
// made of marked texts and data (the profile's names, values and comments,
// file names, numbers). An English word of the English table left is a text
// that never went through the table.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChosenLanguage.h"
#include "EditorFixture.h"
#include "MarkedLanguage.h"
#include "TestFiles.h"
#include "WindowWords.h"
#include "about/AboutDlg.h"
#include "editor/AddKeyDlg.h"
#include "editor/ImportDlg.h"
#include "editor/ManagePresetsDlg.h"
#include "editor/OptionsDlg.h"
#include "editor/RestoreBackupDlg.h"
#include "editor/ReviewChangesDlg.h"
#include "editor/SavePresetDlg.h"
#include "editor/ShellActions.h"
#include "lang/Texts.h"
#include "player/Presets.h"
#include "winui/Dialog.h"
#include "winui/WideText.h"

namespace {

using velkin::winui::Utf8;

// The profile's own words: sections, keys, values and comments.
std::vector<std::string> ProfileData(const std::string& text) {
    // Goes through the profile line by line and gathers what a window may show untranslated.
    // Duplicates are kept, as the list is just searched. A line such as Name="Wheel" // mine gives
    // mine, Name and Wheel.
    std::vector<std::string> data;
    // Trims spaces at both ends and the '\r' of a Windows line ending, since the pieces have to
    // match shown text. Empty pieces are dropped: they name nothing.
    auto keep = [&data](std::string piece) {
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\r'))
            piece.pop_back();
        while (!piece.empty() && piece.front() == ' ')
            piece.erase(0, 1);
        if (!piece.empty())
            data.push_back(piece);
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then becomes size + 1,
        // which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The comment is cut off before anything else, so an '=' or ']' inside it is not taken for
        // part of a key or section. A value containing "//" is divided there, and both halves are
        // kept.
        const std::size_t comment = line.find("//");
        if (comment != std::string::npos) {
            keep(line.substr(comment + 2));
            line.erase(comment);
        }
        if (!line.empty() && line[0] == '[') {
            // For "[Controls]" the bracket is at 9, so 8 characters from position 1 are taken.
            // With no ']' the count is huge and substr() stops at the end of the line.
            keep(line.substr(1, line.find(']') - 1));
            continue;
        }
        // The first '=' divides the line, so the value may hold more of them.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        keep(line.substr(0, equals));
        std::string value = line.substr(equals + 1);
        // The quotes are taken out wherever they stand, so the value is kept as the bare words.
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        keep(value);
    }
    return data;
}

// Refuses both actions without doing anything, so the Manage Presets dialog can be built without a
// real recycle bin or an Explorer window.
class NoShell final : public velkin::ShellActions {
public:
    bool Recycle(const std::filesystem::path&, std::string*) override { return false; }
    bool OpenFolder(const std::filesystem::path&) override { return false; }
};

// The buffer starts zeroed, so a failed call gives "". The comparisons with this result are
// case-sensitive.
std::string ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return Utf8(name);
}

// For this message the row travels in WPARAM and the column in iSubItem. A text longer than 511
// characters would be cut.
std::string ListViewText(HWND list, int row, int column) {
    wchar_t text[512] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return Utf8(text);
}

}  // namespace

// The tests work in two stages. The Keep functions collect every text they find in seen, with the
// place it came from; CheckSeen() then judges the whole collection against data and the ids
// expected.
class MarkedLanguageTest : public EditorTest {
protected:
    struct Seen {
        std::string where;
        std::string text;
    };
    std::vector<Seen> seen;
    // Words allowed to appear unmarked. It is first consulted in CheckSeen(), so a test may add to
    // it after the texts in question have been kept, as long as it does so before that call.
    std::vector<std::string> data;
    // A pointer because the choice can be made only after SetUp() has added the table, and has to
    // be ended at a set point in TearDown().
    std::unique_ptr<testsupport::ChosenLanguage> chosen;

    void SetUp() override {
        // Adding comes before choosing, and the next ASSERT makes sure that the choice took
        // effect. Otherwise the test would be reading windows in another language.
        ASSERT_TRUE(testsupport::AddMarkedTable());
        chosen = std::make_unique<testsupport::ChosenLanguage>(testsupport::kMarkedTag);
        ASSERT_EQ(velkin::lang::Current().Chosen(), testsupport::kMarkedTag);
        // The window takes its language from the system when the settings
        // name none.
        systemLanguages = {testsupport::kMarkedTag};
        // Assigned, not appended: this starts the list, and the lines after it add to it.
        data = ProfileData(guitest::ReadFileText(plr));
        data.push_back(plr);
        // A recent file's menu item shortens its folder ("C:\\users\\...\\test.plr").
        for (std::size_t n = 3; n <= folder.Path().size(); ++n)
            data.push_back(folder.Path().substr(0, n));
        data.push_back(std::filesystem::path(plr).filename().string());
        // The About box's addresses and its maker's name.
        data.insert(data.end(), {"tvx@example.org", "https://example.com/tvx", "Torvex Software"});
        // A language's name is not a text with an id, so it is allowed as it stands.
        for (const velkin::lang::Language& language : velkin::lang::Current().Languages())
            data.push_back(language.name);
    }
    void TearDown() override {
        // The fixture clears up while the marked language is still chosen; the choice is released
        // after that.
        EditorTest::TearDown();
        chosen.reset();
    }

    // Skipping empty texts spares the callers a check, for example on separators or blank
    // controls. The place is there for the failure message alone.
    void Keep(const std::string& where, const std::string& text) {
        if (!text.empty())
            seen.push_back({where, text});
    }

    // Calls itself for each submenu. GetSubMenu() returns null for a plain command or separator,
    // and the loop condition ends such a call at once. The place grows with the depth: the third
    // item of the first menu becomes "main menu 0 menu item 2".
    void KeepMenu(HMENU menu, const std::string& where) {
        for (int at = 0; menu && at < GetMenuItemCount(menu); ++at) {
            wchar_t text[256] = {};
            GetMenuStringW(menu, static_cast<UINT>(at), text, 256, MF_BYPOSITION);
            Keep(where + " menu item " + std::to_string(at), Utf8(text));
            KeepMenu(GetSubMenu(menu, at), where + " menu " + std::to_string(at));
        }
    }

    // The tips a window's tooltip controls hold as text.
    void KeepTips(HWND owner, const std::string& where) {
        // The callback is a plain function and cannot capture, so the owner looked for and the
        // list to fill travel together through its LPARAM.
        struct Search {
            HWND owner;
            std::vector<HWND> tips;
        } search{owner, {}};
        // Tooltips are top-level windows owned by the window they serve, not its children, so
        // EnumChildWindows() in KeepWindow() would not come across them.
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND hwnd, LPARAM param) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(param);
                if (ClassOf(hwnd) == "tooltips_class32" && GetWindow(hwnd, GW_OWNER) == s.owner)
                    s.tips.push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        for (HWND tip : search.tips) {
            const int count = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                wchar_t text[1024] = {};
                TTTOOLINFOW tool = {};
                // The size must be set before the message is sent, and lpszText must point to the
                // buffer that receives the text.
                tool.cbSize = sizeof tool;
                tool.lpszText = text;
                if (!SendMessageW(tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                                  reinterpret_cast<LPARAM>(&tool)))
                    continue;
                // Such a tool asks its owner for the text when the tip is about to show, so there
                // is no stored text to read.
                if (tool.lpszText == LPSTR_TEXTCALLBACKW)
                    continue;
                // A link's address writes the marks of its words percent-encoded.
                std::string tipText = Utf8(text);
                // "%C2%ABmain.open%C2%BB" becomes "«main.open»": the six characters of each code
                // give way to the mark's two bytes of UTF-8. The search goes on from the same
                // place, and since a mark holds no '%', it cannot be found again.
                for (const auto& [encoded, mark] :
                     {std::pair<std::string, std::string>{"%C2%AB", "\xC2\xAB"},
                      {"%C2%BB", "\xC2\xBB"}})
                    for (std::size_t at = tipText.find(encoded); at != std::string::npos;
                         at = tipText.find(encoded, at))
                        tipText.replace(at, encoded.size(), mark);
                Keep(where + " tip", tipText);
            }
        }
    }

    // A window's caption and every control's words: texts, combo entries,
    // list rows and list-view columns and rows.
    void KeepWindow(HWND window, const std::string& where) {
        // A failure returns from this function only, so the caller goes on to its next window.
        ASSERT_NE(window, nullptr) << where;
        Keep(where + " caption", velkin::winui::WindowTextUtf8(window));
        KeepTips(window, where);
        std::vector<HWND> children;
        // Lists the children of children too. The edit field of a combo box and the header of a
        // list view therefore turn up as controls of their own. The handles are gathered first and
        // read after the enumeration is over.
        EnumChildWindows(
            window,
            [](HWND hwnd, LPARAM param) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&children));
        for (HWND child : children) {
            const std::string name = ClassOf(child);
            const std::string at = where + " control " + std::to_string(GetDlgCtrlID(child)) + " (" +
                                   name + ")";
            if (name == "ComboBox") {
                for (const std::string& entry : guitest::ComboEntries(child))
                    Keep(at + " entry", entry);
            } else if (name == "ListBox") {
                const int count = static_cast<int>(SendMessageW(child, LB_GETCOUNT, 0, 0));
                for (int i = 0; i < count; ++i) {
                    // One more than the length, for the terminating zero.
                    std::vector<wchar_t> text(
                        static_cast<std::size_t>(SendMessageW(child, LB_GETTEXTLEN, i, 0)) + 1);
                    // An owner-drawn list without LBS_HASSTRINGS returns the item's data here
                    // instead of a text, so its rows are left out.
                    if (SendMessageW(child, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data())) >= 0 &&
                        (GetWindowLongW(child, GWL_STYLE) & LBS_HASSTRINGS))
                        Keep(at + " row", Utf8(text.data()));
                }
            } else if (name == "SysListView32") {
                HWND header = reinterpret_cast<HWND>(SendMessageW(child, LVM_GETHEADER, 0, 0));
                // The columns are counted through the header control. Without a header the count
                // is 0, and no rows are read either, because they are read column by column.
                const int columns =
                    header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
                for (int c = 0; c < columns; ++c) {
                    wchar_t text[256] = {};
                    LVCOLUMNW column = {};
                    column.mask = LVCF_TEXT;
                    column.pszText = text;
                    column.cchTextMax = 256;
                    SendMessageW(child, LVM_GETCOLUMNW, static_cast<WPARAM>(c),
                                 reinterpret_cast<LPARAM>(&column));
                    Keep(at + " column", Utf8(text));
                    const int rows = static_cast<int>(SendMessageW(child, LVM_GETITEMCOUNT, 0, 0));
                    for (int r = 0; r < rows; ++r)
                        Keep(at + " row", ListViewText(child, r, c));
                }
            } else if (name != "SysHeader32" && name != "msctls_updown32") {
                // What is left shows its words as window text. The header is passed over because
                // its columns were read with the list view, and an up-down control has no words to
                // read.
                Keep(at, velkin::winui::WindowTextUtf8(child));
            }
        }
    }

    // No English word of the table in any text seen; every id expected seen.
    void CheckSeen(const std::vector<std::string>& expectedIds) const {
        // Each leftover word is reported on its own and the loop goes on, so one run lists all the
        // places to mend.
        for (const Seen& s : seen) {
            for (const std::string& word : testsupport::EnglishLeft(s.text, data))
                ADD_FAILURE() << s.where << ": \"" << s.text << "\" holds the English word " << word;
        }
        // This guards the first loop: a window that showed nothing at all would contain no English
        // word and pass. An id missing from all the texts seen means that part of the program was
        // not reached.
        for (const std::string& id : expectedIds) {
            EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                    [&](const Seen& s) { return testsupport::HoldsMark(s.text, id); }))
                << "never shown: " << id;
        }
    }

    // Empties the record once read, so the next call keeps just the boxes shown since then, under
    // its own name.
    void KeepBoxes(const std::string& where) {
        for (const velkin::winui::MessageBoxRequest& box : boxes.shown) {
            Keep(where + " box", box.text);
            Keep(where + " box caption", box.caption);
        }
        boxes.shown.clear();
    }
};

// Reads the window as opened, then with each key selected, after a refused value and after a save,
// since different texts appear in each state.
TEST_F(MarkedLanguageTest, TheMainWindowShowsNoEnglishWordOutsideItsData) {
    StartWithFile();
    HWND hwnd = dialog->Handle();
    // The sections the catalogue knows, in the file or not: names, data.
    const std::vector<std::string> sections = ui->Items(IDC_SECTION_LIST);
    data.insert(data.end(), sections.begin(), sections.end());
    KeepMenu(GetMenu(hwnd), "main");
    wchar_t about[256] = {};
    // The About command sits in the window's system menu, which KeepMenu() on the menu bar does
    // not reach. FALSE asks for this window's own copy of that menu and does not reset it.
    GetMenuStringW(GetSystemMenu(hwnd, FALSE), IDM_ABOUTBOX, about, 256, MF_BYCOMMAND);
    Keep("system menu About", Utf8(about));
    KeepWindow(hwnd, "main");
    // Each key shown in turn: its type, information and valid values, and
    // the validity line of its value.
    for (const std::string& section : ui->Items(IDC_SECTION_LIST)) {
        // The section has to be selected before the keys are read, because the key list is that of
        // the selected section.
        ui->SelectSection(section);
        // The keys the catalogue knows, in the file or not: names, data.
        const std::vector<std::string> keys = ui->Items(IDC_KEY_LIST);
        data.insert(data.end(), keys.begin(), keys.end());
        for (int k = 0; k < ui->Count(IDC_KEY_LIST); ++k) {
            ui->SelectIndex(IDC_KEY_LIST, k);
            const std::string where = "key " + section + "/" + std::to_string(k);
            // These controls are the ones read again for each key; the rest of the window is kept
            // once, above and after the save.
            for (const int id : {IDC_KEY_NAME, IDC_STORED_VALUE, IDC_KEY_TYPE, IDC_KEY_INFO,
                                 IDC_VALID_VALUES, IDC_VALIDITY, IDC_STATUS})
                Keep(where + " " + std::to_string(id), guitest::ItemWords(hwnd, id));
        }
    }
    // A value typed that the key's type refuses: the validity line's fault.
    ShowKey("Driving Aids", "Steering Help");
    ui->Type("not a number");
    data.push_back("not a number");
    Keep("validity of a bad value", guitest::ItemWords(hwnd, IDC_VALIDITY));
    Keep("status after typing", guitest::ItemWords(hwnd, IDC_STATUS));
    // A value saved: the status line's words on it, the Edit menu's step.
    ShowKey("Driving Aids", "Spin Recovery");
    ui->Type("1");
    ui->Click(IDC_SAVE_CURRENT_KEY);
    // Stops the test if nothing was written, since the status line and the Undo item read next
    // would not be those of a save.
    ASSERT_EQ(FileValue("Spin Recovery"), "1");
    Keep("status after a save", guitest::ItemWords(hwnd, IDC_STATUS));
    KeepMenu(GetMenu(hwnd), "main after a save");
    KeepWindow(hwnd, "main after a save");
    KeepBoxes("main");
    // The last id, for an Undo item that names its step, is why the menus are kept a second time
    // after the save.
    CheckSeen({"main.caption", "main.open", "menu.file", "menu.file.open", "menu.presets.manage",
               "menu.system.about", "main.info.label", "menu.edit.undo.named"});
}

// Creates each dialog with invented contents, reads it whole and destroys it. The lambdas refer to
// the folder, shell, review and rows by reference, so these have to be declared before the loop
// and outlive it.
TEST_F(MarkedLanguageTest, EveryDialogShowsNoEnglishWordOutsideItsData) {
    const testsupport::ScratchFolder presets("velkin-marked");
    NoShell shell;
    // The names and values given to the dialogs below. Whatever new content is added to a case has
    // to be added here too, or it may be reported as English.
    data.insert(data.end(), {"Graphic Options", "Fullscreen", "Controls", "Steering Deadzone",
                             "Old Key", "C:\\other.plr", "a.plr", "b.plr", "0.05", "Wheel",
                             "Joystick 0 Name"});
    velkin::ChangeReview review;
    // Two kinds of change, one with a new value and one that removes its key, so that the list has
    // both to describe.
    review.list = [] {
        std::vector<velkin::UnsavedChange> changes(2);
        changes[0].sectionName = "Graphic Options";
        changes[0].keyName = "Fullscreen";
        changes[0].fileValue = "0";
        changes[0].newValue = "1";
        changes[1].sectionName = "Controls";
        changes[1].keyName = "Old Key";
        changes[1].fileValue = "3";
        changes[1].remove = true;
        return changes;
    };
    // The dialog is merely read, so neither action needs to do anything.
    review.revert = [](const std::vector<velkin::UnsavedChange>&) {};
    review.saveAll = [] {};
    std::vector<velkin::ComparisonRow> rows(2);
    rows[0].key = velkin::KeyRef::Named("Graphic Options", "Fullscreen");
    rows[0].valueA = "0";
    rows[0].valueB = "1";
    // valueA stays empty here, so the list also has a row with a value on one side alone.
    rows[1].key = velkin::KeyRef::Named("Controls", "Steering Deadzone");
    rows[1].valueB = "0.05";
    struct Case {
        const char* name;
        // A factory and not a finished dialog, so that each one is built when its turn comes and
        // is gone before the next.
        std::function<std::unique_ptr<velkin::winui::Dialog>()> make;
    };
    const Case cases[] = {
        {"Add Key",
         [] {
             return std::make_unique<velkin::AddKeyDialog>(
                 nullptr, std::vector<std::string>{"Graphic Options", "Controls"}, "Graphic Options",
                 [](const std::string&, const std::string&, const std::string&) {
                     return std::string();
                 });
         }},
        {"Import",
         [&] { return std::make_unique<velkin::ImportDialog>(nullptr, rows, "C:\\other.plr"); }},
        {"Manage Presets",
         [&] {
             return std::make_unique<velkin::ManagePresetsDialog>(
                 nullptr, velkin::PresetStore({presets.Path()}), picker, shell);
         }},
        {"Restore Backup",
         [] {
             return std::make_unique<velkin::RestoreBackupDialog>(
                 nullptr, std::vector<velkin::BackupInfo>{{"a.plr", "2026-12-01 09:05:07", 12345},
                                                          {"b.plr", "2026-11-30 23:59:01", 1}});
         }},
        {"Review Changes",
         [&] { return std::make_unique<velkin::ReviewChangesDialog>(nullptr, review); }},
        {"Save Preset",
         [&] {
             return std::make_unique<velkin::SavePresetDialog>(
                 nullptr, velkin::PresetStore({presets.Path()}), "Graphic Options",
                 [](velkin::SavePresetDialog::Scope, std::vector<velkin::PresetValue>& values,
                    std::string&) {
                     // Supplies two values from different sections and reports success, so the
                     // dialog has contents to show.
                     values = {{"Graphic Options", "Fullscreen", "1"},
                               {"Controls", "Joystick 0 Name", "Wheel"}};
                     return true;
                 });
         }},
        {"Options",
         [] { return std::make_unique<COptionsDlg>(nullptr, velkin::EditorSettings{}); }},
        {"About", [] { return std::make_unique<CAboutDlg>(); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<velkin::winui::Dialog> shown = c.make();
        // Create() gives a window that can be read straight away, without a modal loop waiting for
        // someone to close it.
        HWND hwnd = shown->Create();
        KeepWindow(hwnd, c.name);
        shown->Destroy();
    }
    KeepBoxes("dialogs");
    // The caption of each of the eight cases is in this list, so a dialog that failed to appear,
    // or whose caption missed the table, is noticed.
    CheckSeen({"dlg.addkey.caption", "dlg.import.caption", "dlg.import.column.key",
               "dlg.presets.caption", "dlg.restore.caption", "dlg.review.caption",
               "dlg.savepreset.caption", "dlg.options.caption", "options.language.default",
               "dlg.about.caption"});
}

// Each action that answers with a message box, on a window of its own.
TEST_F(MarkedLanguageTest, TheMessageBoxesShowNoEnglishWordOutsideTheirData) {
    // Just a name: no such file is created, so the cases that open it meet a file that is not
    // there.
    const std::string missing = folder.File("missing.plr");
    data.insert(data.end(), {missing, "many", velkin::winui::AppName(), "qm.txt"});
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"import before a file is open", [&] { Start(); ui->Command(ID_FILE_IMPORT); }},
        {"save a preset before a file is open", [&] { Start(); ui->Command(ID_PRESET_SAVE); }},
        {"open a file that is not there",
         [&] {
             // The answer is queued before the click, because the file is asked for while the
             // click is being handled.
             Start();
             picker.answers.push_back(missing);
             ui->Click(IDC_OPEN_PLR);
         }},
        {"save a key with each write confirmed",
         [&] {
             // Saved before the window starts, so that the setting is there for it to read.
             SaveSettingsConfirmingEachWrite();
             StartWithFile();
             ShowKey("Driving Aids", "Spin Recovery");
             ui->Type("1");
             // Queued ahead for the same reason as the file picker's answer: the box is answered
             // during the click. IDNO declines the write.
             boxes.Answer(IDNO);
             ui->Click(IDC_SAVE_CURRENT_KEY);
         }},
        {"save a value that does not fit its key",
         [&] {
             StartWithFile();
             ShowKey("Driving Aids", "Steering Help");
             ui->Type("many");
             boxes.Answer(IDNO);
             ui->Click(IDC_SAVE_CURRENT_KEY);
         }},
        {"open a recent file that is gone",
         [&] {
             velkin::EditorSettings values;
             values.recentFiles = {std::filesystem::u8path(missing)};
             // The recent file has to be in the settings before Start(), as the command then picks
             // the first entry. This ASSERT leaves the lambda only; the test's loop goes on and
             // reports the box that was not shown.
             ASSERT_TRUE(values.Save(settings, velkin::EditorSettings::RecentFiles));
             Start();
             ui->Command(ID_FILE_RECENT_FIRST);
         }},
        {"a bad line in a lang folder",
         [&] {
             const std::filesystem::path lang = std::filesystem::u8path(folder.File("lang"));
             std::filesystem::create_directories(lang);
             // A line of a language file needs a tab, so this one has a fault to report.
             guitest::WriteFileText((lang / "qm.txt").string(), "no tab on this line\n");
             // Built by hand instead of through Start(), because the languages have to be set up
             // between the construction of the window object and Create().
             dialog = std::make_unique<CVelkinDlg>(nullptr, picker);
             dialog->Language().SetSystemLanguages([this] { return systemLanguages; });
             dialog->Language().ReadFolders();
             ASSERT_NE(dialog->Create(), nullptr);
             ui = std::make_unique<guitest::Driver>(*dialog);
             // Removed again so that the cases after this one do not find the faulty file.
             std::filesystem::remove_all(lang);
         }},
        {"settings that cannot be written",
         [&] {
             // A folder standing where the settings file belongs makes writing that file fail.
             std::filesystem::create_directory(std::filesystem::u8path(settings));
             StartWithFile();
         }},
    };
    // Each case starts from a clean state: the window is destroyed, unused answers are dropped,
    // and the settings and the profile are put back. Without that, a left-over IDNO could answer a
    // box of the next case.
    for (const Case& c : cases) {
        c.act();
        // An EXPECT, so a case without its box is named and the others still run.
        EXPECT_FALSE(boxes.shown.empty()) << c.name << " showed no box";
        KeepBoxes(c.name);
        if (dialog) {
            dialog->Destroy();
            dialog.reset();
        }
        boxes.answers.clear();
        std::error_code ignored;
        // Handles a file, the folder made by the last case and nothing at all alike. The error
        // code version does not throw.
        std::filesystem::remove_all(std::filesystem::u8path(settings), ignored);
        ResetProfile(guitest::ReadFileText(guitest::DataPath("fixture.plr")));
    }
    // Besides the messages themselves this asks for "lang.fault.no-tab", the reason given within
    // the box about bad lines, so the inserted part must have come from the table too.
    CheckSeen({"msg.import.open-first", "msg.preset.save.open-first", "msg.cannot-open",
               "msg.misfits.ask", "msg.recent.gone", "msg.lang.bad-lines", "lang.fault.no-tab",
               "msg.settings.not-saved"});
}
