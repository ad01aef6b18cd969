// Import from another profile: the rows the Import Settings dialog offers for
// the sample against each preset, the section filter, Select All and Select
// None on the rows shown, staging the ticked rows (shown as unsaved in the
// main window, written by Save All and by nothing else), Cancel, keys outside
// the catalogue, and the message that replaces an empty dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "TestFiles.h"
#include "editor/MarkedList.h"

using guitest::ReadFileText;
using guitest::WriteFileText;

namespace {

// A file of the project's samples folder, as a Windows path.
std::string SamplePath(const std::string& name) {
    return testsupport::SourcePath("samples/" + name).make_preferred().string();
}

// The whole line of the file that starts with "name=", or a failure.
std::string LineOf(const std::string& text, const std::string& name) {
    const std::size_t at = text.find("\n" + name + "=");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line " << name;
        return {};
    }
    return text.substr(at + 1, text.find('\r', at) - at - 1);
}

// The text with one whole line replaced.
std::string Replaced(std::string text, const std::string& line, const std::string& by) {
    const std::size_t at = text.find("\n" + line + "\r");
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos)
        text.replace(at + 1, line.size(), by);
    return text;
}

// The sample's line of a key with another value: only the value inside its
// quotes changes, its comment stays.
std::string WithValue(const std::string& line, const std::string& value) {
    const std::size_t open = line.find('"', line.find('='));
    const std::size_t close = line.find('"', open + 1);
    std::string changed = line.substr(0, open + 1);
    return changed.append(value).append(line, close);
}

// The whole file's bytes as expected; a difference is shown by its first
// line rather than by the two 77 KB texts.
void ExpectBytes(const std::string& path, const std::string& expected) {
    const std::string actual = ReadFileText(path);
    if (actual == expected)
        return;
    const auto [at, unused] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const std::size_t offset = static_cast<std::size_t>(at - actual.begin());
    const std::size_t line = actual.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t from = line == std::string::npos ? 0 : line + 1;
    ADD_FAILURE() << path << " differs from byte " << offset << " (" << actual.size() << " bytes, "
                  << expected.size() << " expected):\n  is       "
                  << actual.substr(from, actual.find('\n', from) - from) << "\n  expected "
                  << expected.substr(from, expected.find('\n', from) - from);
}

bool IsImportDialog(HWND hwnd) {
    return guitest::WindowText(hwnd) == "Import Settings";
}

using Row = std::vector<std::string>;  // section, key, this file, other file

// The Import Settings dialog, worked by control ID and message.
class ImportWindow {
public:
    explicit ImportWindow(HWND dialog) : m_dialog(dialog) {}

    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        for (int i = 0; i < Count(); ++i) {
            Row row;
            for (int column = 0; column < 4; ++column) {
                char text[512] = {};
                LVITEMA item = {};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                SendMessageA(List(), LVM_GETITEMTEXTA, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(&item));
                row.push_back(text);
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> Headers() const {
        std::vector<std::string> headers;
        for (int column = 0; column < 4; ++column) {
            char text[64] = {};
            LVCOLUMNA info = {};
            info.mask = LVCF_TEXT;
            info.pszText = text;
            info.cchTextMax = sizeof text;
            SendMessageA(List(), LVM_GETCOLUMNA, static_cast<WPARAM>(column),
                         reinterpret_cast<LPARAM>(&info));
            headers.push_back(text);
        }
        return headers;
    }
    // One letter per row shown: x ticked, . not.
    std::string Ticks() const {
        std::string ticks;
        for (int i = 0; i < Count(); ++i) {
            const UINT state = static_cast<UINT>(SendMessageA(
                List(), LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_STATEIMAGEMASK));
            ticks += (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? 'x' : '.';
        }
        return ticks;
    }
    std::vector<std::string> Filter() const {
        std::vector<std::string> names;
        HWND combo = GetDlgItem(m_dialog, IDC_SECTION_FILTER);
        const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }
    std::string From() const { return guitest::WindowText(GetDlgItem(m_dialog, IDC_IMPORT_FROM)); }
    bool ListHasFocus() const { return GetFocus() == List(); }

    // A choice in the filter, as the user makes it.
    void Show(const std::string& section) {
        HWND combo = GetDlgItem(m_dialog, IDC_SECTION_FILTER);
        SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(section.c_str()));
        SendMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(IDC_SECTION_FILTER, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    void Tick(int index) {
        LVITEMA item = {};
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(2);
        SendMessageA(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
    }
    // Ticks the row as a user does from the keyboard: focus it, press Space.
    void TickWithSpace(int index) {
        SendMessageA(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(List()), TRUE);
        LVITEMA item = {};
        item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        item.state = LVIS_FOCUSED | LVIS_SELECTED;
        SendMessageA(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        SendMessageA(List(), WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(List(), WM_KEYUP, VK_SPACE, 0);
    }
    void Click(int id) { SendMessageA(GetDlgItem(m_dialog, id), BM_CLICK, 0, 0); }
    // '+' when the button is enabled, '-' when it is not.
    char Enabled(int id) const { return IsWindowEnabled(GetDlgItem(m_dialog, id)) ? '+' : '-'; }
    // Stage Selected or Cancel: the modal run ends after this step.
    void Close(int id) { PostMessageA(GetDlgItem(m_dialog, id), BM_CLICK, 0, 0); }

private:
    HWND List() const { return GetDlgItem(m_dialog, IDC_IMPORT_LIST); }
    int Count() const { return static_cast<int>(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0)); }

    HWND m_dialog;
};

const Row kSoundFx = {"Sound Options", "SoundFX Volume", "0.89000", "0.50000"};
const Row kEngine = {"Sound Options", "Engine Volume", "0.36000", "0.30000"};
const Row kRadio = {"Sound Options", "Radio Comms Volume", "0.84000", "0.90000"};
const Row kMusic = {"Sound Options", "Music Volume", "0.74000", "0.00000"};
const Row kDataRate = {"Multiplayer Options", "Net Data Rate", "8000", "16000"};
const Row kDataRateMax = {"Multiplayer Options", "Net Data Rate Max=", "64000", "128000"};

class ImportTest : public EditorTest {
protected:
    std::string sample = folder.File("Player.plr");
    std::string original;

    void SetUp() override {
        ASSERT_TRUE(CopyFileA(SamplePath("Player.plr").c_str(), sample.c_str(), FALSE));
        original = ReadFileText(sample);
        ASSERT_FALSE(original.empty());
        Start();
        picker.answers.push_back(sample);
        ui->Click(IDC_OPEN_PLR);
        ASSERT_TRUE(dialog->Session().FileOpen());
    }

    // File > Import from another; script runs on the dialog when it shows.
    // False when no dialog came.
    bool Import(const std::string& other, const std::function<void(ImportWindow&)>& script) {
        picker.answers.push_back(other);
        guitest::RealWindowAnswer answer(IsImportDialog, [&](HWND found) {
            ImportWindow window(found);
            script(window);
        });
        ui->Command(ID_FILE_IMPORT);
        return answer.Answered();
    }

    std::string Status() const { return ui->Text(IDC_STATUS); }
    std::vector<std::string> Unsaved() const {
        std::vector<std::string> lines;
        for (const velkin::UnsavedChange& change : dialog->Session().PlrFile()->UnsavedChanges())
            lines.push_back("[" + change.sectionName + "] " + change.keyName + ": " +
                            change.fileValue + " -> " + change.newValue);
        return lines;
    }
};

}  // namespace

// Guards the dialog's contents: one unticked row per key whose value the
// preset sets differently (a key it sets to the value already held is no
// row), the four columns, the filter's sections, the file named; and Cancel,
// even with rows ticked, stages nothing.
TEST_F(ImportTest, EachPresetOffersTheKeysItSetsDifferentlyUntickedAndCancelChangesNothing) {
    struct Case {
        const char* preset;
        std::vector<Row> rows;
        std::vector<std::string> filter;
    };
    const Case cases[] = {
        {"quiet-sound.plr", {kSoundFx, kEngine, kRadio, kMusic}, {"All sections", "Sound Options"}},
        {"league-data-rates.plr",
         {kDataRate, kDataRateMax},
         {"All sections", "Multiplayer Options"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        const std::string preset = SamplePath(std::string("presets/") + c.preset);
        std::vector<Row> rows;
        std::vector<std::string> headers, filter;
        std::string ticks, ticksAfterSelectAll, from;
        bool listHasFocus = false;
        EXPECT_TRUE(Import(preset, [&](ImportWindow& window) {
            listHasFocus = window.ListHasFocus();
            rows = window.Rows();
            headers = window.Headers();
            filter = window.Filter();
            from = window.From();
            ticks = window.Ticks();
            window.Click(IDC_SELECT_ALL);
            ticksAfterSelectAll = window.Ticks();
            window.Close(IDCANCEL);
        }));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(headers, (std::vector<std::string>{"Section", "Key", "This file", "Other file"}));
        EXPECT_EQ(filter, c.filter);
        EXPECT_EQ(from, preset);
        EXPECT_TRUE(listHasFocus);  // Space ticks the first row at once
        EXPECT_EQ(ticks, std::string(c.rows.size(), '.'));
        EXPECT_EQ(ticksAfterSelectAll, std::string(c.rows.size(), 'x'));
        ASSERT_EQ(picker.calls.size(), 2u);
        EXPECT_EQ(picker.calls[1].filterOrTitle, "Player Files (*.plr)|*.plr");
        EXPECT_EQ(picker.calls[1].owner, dialog->Handle());
        picker.calls.pop_back();

        EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
        EXPECT_EQ(Status(), sample + "  |  no unsaved changes");
        ExpectBytes(sample, original);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// Guards Stage Selected: the ticked values, and only they, are staged as if
// typed (marked, counted, the shown key's field showing the new value beside
// the file's), nothing reaches the file until Save All, which writes exactly
// those lines. Imports add up; an import asked again offers only what still
// differs from what the editor holds.
TEST_F(ImportTest, StagedRowsShowAsUnsavedAndSaveAllWritesExactlyThoseLines) {
    ShowKey("Sound Options", "Music Volume");
    EXPECT_TRUE(Import(SamplePath("presets/quiet-sound.plr"), [](ImportWindow& window) {
        window.Tick(0);
        window.TickWithSpace(3);
        window.Close(IDOK);
    }));
    EXPECT_EQ(Unsaved(), (std::vector<std::string>{
                             "[Sound Options] SoundFX Volume: 0.89000 -> 0.50000",
                             "[Sound Options] Music Volume: 0.74000 -> 0.00000",
                         }));
    EXPECT_EQ(Status(), "Staged 2 values from quiet-sound.plr");
    EXPECT_EQ(CountLine(), sample + "  |  2 unsaved changes");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "0.00000");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "0.74000");
    const std::vector<std::string> keys = ui->Items(IDC_KEY_LIST);
    for (int i = 0; i < ui->Count(IDC_KEY_LIST); ++i) {
        const bool imported = keys[i] == "SoundFX Volume" || keys[i] == "Music Volume";
        EXPECT_EQ(velkin::marks::IsMarked(ui->Item(IDC_KEY_LIST), i), imported) << keys[i];
    }
    const std::vector<std::string> sections = ui->Items(IDC_SECTION_LIST);
    for (int i = 0; i < ui->Count(IDC_SECTION_LIST); ++i)
        EXPECT_EQ(velkin::marks::IsMarked(ui->Item(IDC_SECTION_LIST), i),
                  sections[i] == "Sound Options");
    ExpectBytes(sample, original);

    // Asked again: the two staged values are what the editor holds now.
    std::vector<Row> again;
    EXPECT_TRUE(Import(SamplePath("presets/quiet-sound.plr"), [&](ImportWindow& window) {
        again = window.Rows();
        window.Close(IDCANCEL);
    }));
    EXPECT_EQ(again, (std::vector<Row>{kEngine, kRadio}));

    EXPECT_TRUE(Import(SamplePath("presets/league-data-rates.plr"), [](ImportWindow& window) {
        window.Click(IDC_SELECT_ALL);
        window.Close(IDOK);
    }));
    EXPECT_EQ(CountLine(), sample + "  |  4 unsaved changes");
    ExpectBytes(sample, original);

    ui->Click(IDC_SAVE_ALL);
    std::string expected = original;
    for (const auto& [name, value] : {std::pair{"SoundFX Volume", "0.50000"},
                                      {"Music Volume", "0.00000"},
                                      {"Net Data Rate", "16000"},
                                      {"Net Data Rate Max", "128000"}})
        expected =
            Replaced(expected, LineOf(original, name), WithValue(LineOf(original, name), value));
    ExpectBytes(sample, expected);
    EXPECT_EQ(CountLine(), sample + "  |  no unsaved changes");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "0.00000");
    EXPECT_TRUE(boxes.shown.empty());
}

// Guards the filter and the two buttons: the filter lists the sections that
// have rows; Select All and Select None change only the rows shown; a tick
// stays while the filter hides its row, and is staged. A key outside the
// catalogue is staged too, shown in the review, and Save All writes it into
// the section the other file has it in, the section added when missing.
TEST_F(ImportTest, TheFilterNarrowsTheRowsAndSelectAllOrNoneActOnTheRowsShown) {
    const std::string other = folder.File("league.plr");
    WriteFileText(other,
                  "// a league's profile\r\n[Driver]\r\nDriver Name=\"Sam Racer\"\r\n"
                  "Nationality=\"Neutral\"\r\n[Sound Options]\r\nMusic Volume=\"0.50000\"\r\n"
                  "Crowd Murmur=\"0.25\" // not a key the editor knows\r\n"
                  "[League]\r\nServer Name=Fast Lane\r\n");
    std::vector<std::string> filter;
    std::vector<Row> all, sound;
    std::string soundTicks, allTicks, driverTicks, finalTicks;
    std::string stageSelected;  // Stage Selected enabled ('+') or not, step by step
    EXPECT_TRUE(Import(other, [&](ImportWindow& window) {
        filter = window.Filter();
        all = window.Rows();
        stageSelected += window.Enabled(IDOK);  // nothing ticked
        window.Show("Sound Options");
        sound = window.Rows();
        window.Click(IDC_SELECT_ALL);
        stageSelected += window.Enabled(IDOK);
        soundTicks = window.Ticks();
        window.Click(IDC_SELECT_NONE);
        stageSelected += window.Enabled(IDOK);  // nothing ticked again
        window.Click(IDC_SELECT_ALL);
        window.Show("All sections");
        allTicks = window.Ticks();
        window.Click(IDC_SELECT_ALL);
        window.Show("Sound Options");
        window.Click(IDC_SELECT_NONE);
        stageSelected += window.Enabled(IDOK);  // rows ticked that the filter hides
        window.Show("Driver");
        driverTicks = window.Ticks();
        window.Show("All sections");
        finalTicks = window.Ticks();
        window.Show("League");  // the Driver row, hidden now, stays ticked
        window.Close(IDOK);
    }));
    EXPECT_EQ(filter,
              (std::vector<std::string>{"All sections", "Driver", "Sound Options", "League"}));
    const Row driverName = {"Driver", "Driver Name", "Alex Marlowe", "Sam Racer"};
    const Row musicVolume = {"Sound Options", "Music Volume", "0.74000", "0.50000"};
    const Row crowd = {"Sound Options", "Crowd Murmur", "(absent)", "0.25"};
    const Row server = {"League", "Server Name", "(absent)", "Fast Lane"};
    EXPECT_EQ(all, (std::vector<Row>{driverName, musicVolume, crowd, server}));
    EXPECT_EQ(sound, (std::vector<Row>{musicVolume, crowd}));
    EXPECT_EQ(soundTicks, "xx");
    EXPECT_EQ(allTicks, ".xx.");
    EXPECT_EQ(driverTicks, "x");
    EXPECT_EQ(finalTicks, "x..x");
    EXPECT_EQ(stageSelected, "-+-+");

    EXPECT_EQ(Unsaved(), (std::vector<std::string>{
                             "[Driver] Driver Name: Alex Marlowe -> Sam Racer",
                             "[League] Server Name:  -> Fast Lane",
                         }));
    EXPECT_EQ(CountLine(), sample + "  |  2 unsaved changes");
    const std::vector<std::string> sections = ui->Items(IDC_SECTION_LIST);
    for (int i = 0; i < ui->Count(IDC_SECTION_LIST); ++i)
        EXPECT_EQ(velkin::marks::IsMarked(ui->Item(IDC_SECTION_LIST), i), sections[i] == "Driver");
    ExpectBytes(sample, original);

    ui->Click(IDC_SAVE_ALL);
    ExpectBytes(sample, Replaced(original, LineOf(original, "Driver Name"),
                                 WithValue(LineOf(original, "Driver Name"), "Sam Racer")) +
                            "[League]\r\nServer Name=Fast Lane\r\n");
    EXPECT_EQ(CountLine(), sample + "  |  no unsaved changes");
    EXPECT_TRUE(boxes.shown.empty());
}

// Guards the review of an imported key outside the catalogue: listed with
// the others, and reverted there like any change.
TEST_F(ImportTest, AnImportedKeyOutsideTheCatalogueIsReviewedAndReverted) {
    const std::string other = folder.File("mods.plr");
    WriteFileText(other, "[Sound Options]\r\nCrowd Murmur=0.25\r\nMusic Volume=0.1\r\n");
    EXPECT_TRUE(Import(other, [](ImportWindow& window) {
        window.Click(IDC_SELECT_ALL);
        window.Close(IDOK);
    }));
    const guitest::ReviewSeen seen =
        guitest::ReviewAndRevert(*ui, [](const std::vector<std::string>&) { return 1; });
    const std::vector<std::string>& listed = seen.before;
    const std::vector<std::string>& afterRevert = seen.after;
    ASSERT_TRUE(seen.answered);
    EXPECT_EQ(listed, (std::vector<std::string>{"[Sound Options] Music Volume: 0.74000 -> 0.1",
                                                "[Sound Options] Crowd Murmur:  -> 0.25"}));
    EXPECT_EQ(afterRevert,
              (std::vector<std::string>{"[Sound Options] Music Volume: 0.74000 -> 0.1"}));
    EXPECT_EQ(Status(), sample + "  |  1 unsaved change");

    ui->Click(IDC_SAVE_ALL);
    ExpectBytes(sample, Replaced(original, LineOf(original, "Music Volume"),
                                 WithValue(LineOf(original, "Music Volume"), "0.1")));
}

// Guards the staged imports' lifetime: they belong to the open file, and go
// with it when another file is opened (after the usual question).
TEST_F(ImportTest, StagedImportsGoWhenAnotherFileIsOpened) {
    EXPECT_TRUE(Import(SamplePath("presets/league-data-rates.plr"), [](ImportWindow& window) {
        window.Click(IDC_SELECT_ALL);
        window.Close(IDOK);
    }));
    EXPECT_EQ(dialog->Session().UnsavedCount(), 2u);
    boxes.Answer(IDNO);
    picker.answers.push_back(plr);
    ui->Click(IDC_OPEN_PLR);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Save changes to Player.plr?");
    EXPECT_EQ(Status(), plr + "  |  no unsaved changes");
    ExpectBytes(sample, original);
}

// Guards the cases with no dialog: nothing differs (a copy of the open file,
// or a preset already staged) is said in a message instead of an empty
// dialog; a cancelled picker does nothing; with no file open there is
// nothing to import into.
TEST_F(ImportTest, WhenNothingDiffersAMessageSaysSoInsteadOfAnEmptyDialog) {
    const std::string copy = folder.File("Player copy.plr");
    ASSERT_TRUE(CopyFileA(sample.c_str(), copy.c_str(), FALSE));
    const auto noDialog = [](ImportWindow& window) { window.Close(IDCANCEL); };
    EXPECT_FALSE(Import(copy, noDialog));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Nothing to import: every key Player copy.plr holds has the same value in "
              "Player.plr.");
    EXPECT_EQ(boxes.shown[0].flags, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));

    const std::string preset = SamplePath("presets/quiet-sound.plr");
    EXPECT_TRUE(Import(preset, [](ImportWindow& window) {
        window.Click(IDC_SELECT_ALL);
        window.Close(IDOK);
    }));
    EXPECT_FALSE(Import(preset, noDialog));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text,
              "Nothing to import: every key quiet-sound.plr holds has the same value in "
              "Player.plr.");

    picker.answers.push_back(std::nullopt);
    ui->Command(ID_FILE_IMPORT);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 4u);
    ExpectBytes(sample, original);

    dialog->Destroy();
    Start();
    const std::size_t pickerCalls = picker.calls.size();
    ui->Command(ID_FILE_IMPORT);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].text, "Open the profile to import into first.");
    EXPECT_EQ(picker.calls.size(), pickerCalls);
}

// Guards an import from a file that is no profile (binary data): the editor
// says so and lists no "keys" read out of it.
TEST_F(ImportTest, AFileThatIsNotAProfileIsSaidSoAndOffersNothing) {
    const std::string binary = folder.File("picture.plr");
    std::string bytes = "\x89PNG\r\n\x1a\n";
    for (int i = 0; i < 4000; ++i)
        bytes += static_cast<char>((i * 131 + 7) % 256);
    bytes += "\nA=1\n[\n";
    guitest::WriteFileText(binary, bytes);
    const auto noDialog = [](ImportWindow& window) { window.Close(IDCANCEL); };
    EXPECT_FALSE(Import(binary, noDialog));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("picture.plr"), std::string::npos) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("not a profile"), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
    ExpectBytes(sample, original);
}
