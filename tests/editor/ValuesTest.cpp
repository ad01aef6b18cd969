// Values at a glance: the Keys list draws each key's value beside its name,
// in one column for all rows: the staged value (bold) where one is staged,
// else the file's, in a warning colour where it does not fit the key's type
// or range; the Sections list draws each section's count of unsaved edits.
// The items' text stays the names. Read through the painter's record of what
// it drew, and once in pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "EditorFixture.h"
#include "editor/MarkedList.h"

namespace {

// A row of a list as drawn, its ink from column fromX on.
guitest::RowInk DrawnInk(HWND dialog, int listId, int index, int fromX) {
    return guitest::DrawRowInk(dialog, GetDlgItem(dialog, listId), index, fromX);
}

class ValuesTest : public EditorTest {
protected:
    std::map<std::pair<int, int>, velkin::DrawnRow> drawn;

    void SetUp() override {
        StartWithFile();
        // Every row on screen: the window as large as the screen's work
        // area, sized without being activated (maximising activates it,
        // which takes the focus from the windows of tests running beside).
        RECT work = {};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        SetWindowPos(ui->Hwnd(), nullptr, work.left, work.top, work.right - work.left,
                     work.bottom - work.top, SWP_NOZORDER | SWP_NOACTIVATE);
        dialog->Lists().Painter().OnDrawn([this](const velkin::DrawnRow& row) {
            drawn[{row.listId, row.index}] = row;
        });
    }

    // What the painter draws for every visible row of both lists now.
    void Redraw() {
        drawn.clear();
        for (int id : {IDC_SECTION_LIST, IDC_KEY_LIST})
            RedrawWindow(ui->Item(id), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }

    const velkin::DrawnRow& Key(const std::string& name) {
        const int index = static_cast<int>(SendMessageA(ui->Item(IDC_KEY_LIST), LB_FINDSTRINGEXACT,
                                                        static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(name.c_str())));
        static const velkin::DrawnRow kNone;
        const auto found = drawn.find({IDC_KEY_LIST, index});
        EXPECT_NE(found, drawn.end()) << name << " not drawn";
        return found == drawn.end() ? kNone : found->second;
    }

    std::size_t Count(const std::string& section) {
        const int index = static_cast<int>(SendMessageA(ui->Item(IDC_SECTION_LIST),
                                                        LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(section.c_str())));
        const auto found = drawn.find({IDC_SECTION_LIST, index});
        EXPECT_NE(found, drawn.end()) << section << " not drawn";
        return found == drawn.end() ? 999 : found->second.count;
    }

    // Stages a value as a user does: type, then Tab.
    void Stage(const std::string& key, const std::string& value) {
        ui->SelectKey(key);
        ui->Type(value);
        ui->Tab();
    }
};

}  // namespace

// Guards the values shown beside the names: the file's, or the staged one
// in bold; in the warning colour exactly where the validity line would
// object; all in one column; and the names still the items' text.
TEST_F(ValuesTest, EachKeyShowsItsValueInOneColumnStagedInBoldMisfitsWarned) {
    ui->SelectSection("Driving Aids");
    Stage("Data Acquisition Rate", "500");  // its range is 0 to 100
    Stage("Steering Help Functionality", "4");
    Redraw();

    struct Case {
        const char* key;
        const char* value;
        bool bold;
        bool warning;
    };
    const Case cases[] = {
        {"Steering Help", "1", false, false},
        {"Steering Help Functionality", "4", true, false},
        {"Brake Help", "true", false, true},  // a Boolean is 0 or 1
        {"Spin Recovery", "2", false, true},
        {"Antilock Brake", "", false, false},            // empty in the file: nothing to show
        {"Autopit", "(not in the file)", false, false},  // drawn grey
        {"Manual Shift Override Time", "0.5000", false,
         false},  // the blank before its comment is the line's
        {"Data Acquisition Rate", "500", true, true},
        {"MoTeC LogFolder", "UserData\\Log", false, false},
        {"MoTeC Minimum Time", "60", false, false},
    };
    std::set<int> columns;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const velkin::DrawnRow& row = Key(c.key);
        EXPECT_EQ(row.name, c.key);
        EXPECT_EQ(row.value, c.value);
        EXPECT_EQ(row.bold, c.bold);
        EXPECT_EQ(row.warning, c.warning);
        EXPECT_EQ(row.faint, std::string(c.key) == "Autopit");
        if (!row.value.empty())
            columns.insert(row.valueLeft);
    }
    ASSERT_EQ(columns.size(), 1u) << "the values line up";
    EXPECT_GT(*columns.begin(), velkin::MarkedListPainter::kGutter);

    // The items are the names, as the search and screen readers read them.
    const std::vector<std::string> items = ui->Items(IDC_KEY_LIST);
    EXPECT_EQ(items.at(25), "Data Acquisition Rate");
    EXPECT_EQ(items.at(1), "Steering Help Functionality");
    EXPECT_TRUE(velkin::marks::IsMarked(ui->Item(IDC_KEY_LIST), 25));

    // Reverted, the file's value comes back, plain.
    ui->SelectKey("Data Acquisition Rate");
    ui->Click(IDC_REVERT);
    Redraw();
    const velkin::DrawnRow& reverted = Key("Data Acquisition Rate");
    EXPECT_EQ(reverted.value, "10");
    EXPECT_FALSE(reverted.bold);
    EXPECT_FALSE(reverted.warning);
}

TEST_F(ValuesTest, EachSectionShowsItsCountOfUnsavedEdits) {
    ui->SelectSection("Driving Aids");
    Stage("Steering Help", "0");
    Stage("Spin Recovery", "1");
    ui->SelectSection("Driver");
    Stage("Driver Name", "Bea");
    Redraw();
    EXPECT_EQ(Count("Driving Aids"), 2u);
    EXPECT_EQ(Count("Driver"), 1u);
    EXPECT_EQ(Count("TRACK"), 0u);
    EXPECT_EQ(ui->Items(IDC_SECTION_LIST).at(1), "Driver") << "the item's text stays the name";

    ui->Command(ID_FILE_SAVE_PLR);
    Redraw();
    EXPECT_EQ(Count("Driving Aids"), 0u);
    EXPECT_EQ(Count("Driver"), 0u);
}

// The same in pixels, once: a misfit value is drawn in the warning colour,
// in the value column and nowhere else; a fitting one is not.
TEST_F(ValuesTest, AMisfitValueIsDrawnInTheWarningColourInItsColumn) {
    ui->SelectSection("Driving Aids");
    Redraw();
    const int column = Key("Spin Recovery").valueLeft;
    ASSERT_GT(column, 0);
    const std::vector<std::string> items = ui->Items(IDC_KEY_LIST);
    const auto index = [&](const char* name) {
        return static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin());
    };
    const guitest::RowInk misfit =
        DrawnInk(ui->Hwnd(), IDC_KEY_LIST, index("Spin Recovery"), column);
    const guitest::RowInk misfitName =
        DrawnInk(ui->Hwnd(), IDC_KEY_LIST, index("Spin Recovery"), 0);
    const guitest::RowInk fits = DrawnInk(ui->Hwnd(), IDC_KEY_LIST, index("Steering Help"), column);
    EXPECT_GT(misfit.warning, 0);
    EXPECT_EQ(misfitName.warning, misfit.warning) << "the name is not in the warning colour";
    EXPECT_GT(fits.any, 0) << "the fitting value is drawn";
    EXPECT_EQ(fits.warning, 0);
}

// Guards a row that kept the file's value while the field changed: the
// shown key's row follows the field at each keystroke, bold where it
// differs from the file's value, in the warning colour where it does not fit.
TEST_F(ValuesTest, TheShownKeysRowFollowsEachKeystroke) {
    ui->SelectSection("Driving Aids");
    ui->SelectKey("Data Acquisition Rate");  // 10 in the file, 0 to 100
    ui->Focus(IDC_NEW_VALUE);
    HWND edit = ui->Item(IDC_NEW_VALUE);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    struct Step {
        char key;
        const char* value;
        bool bold;
        bool warning;
    };
    const Step steps[] = {
        {'1', "1", true, false},    {'0', "10", false, false},  // the file's value again
        {'0', "100", true, false},  {'0', "1000", true, true},  // outside the range
        {'\b', "100", true, false}, {'x', "100x", true, true},  // not a whole number
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(step.key), 1);
        ASSERT_EQ(ui->Text(IDC_NEW_VALUE), step.value);
        Redraw();
        const velkin::DrawnRow& row = Key("Data Acquisition Rate");
        EXPECT_EQ(row.value, step.value);
        EXPECT_EQ(row.bold, step.bold);
        EXPECT_EQ(row.warning, step.warning);
    }
    EXPECT_EQ(dialog->Session().File().UnsavedCount(), 0u) << "typing stages nothing";
}

// A key the file lacks: the row says so in grey, Key Information begins with
// what it means, and the validity line keeps quiet until something is typed.
TEST_F(ValuesTest, AKeyTheFileLacksSaysSoAndIsNotWarnedAboutUntilTyped) {
    ui->SelectSection("Driving Aids");
    ui->SelectKey("Autopit");  // a Boolean the file lacks
    Redraw();
    EXPECT_EQ(Key("Autopit").value, "(not in the file)");
    EXPECT_TRUE(Key("Autopit").faint);
    EXPECT_FALSE(Key("Autopit").warning);
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "False");
    EXPECT_EQ(ui->Text(IDC_KEY_INFO).rfind("Not in the file: the game uses its own value.", 0), 0u);
    EXPECT_EQ(ui->Text(IDC_VALIDITY), "");

    ui->Type("2");
    Redraw();
    EXPECT_EQ(ui->Text(IDC_VALIDITY), "Not 0 or 1");
    EXPECT_EQ(Key("Autopit").value, "2");
    EXPECT_FALSE(Key("Autopit").faint);
    EXPECT_TRUE(Key("Autopit").bold);
    EXPECT_TRUE(Key("Autopit").warning);
}

// A value the list cuts ("Vehicles\Car1.v...") shows whole in the tip of its
// row; a value shown whole has no tip, nor has a cut one once the window
// gives it the room.
TEST_F(EditorTest, ACutValueShowsWholeInItsRowsTip) {
    StartWithFile();
    const auto hover = [this](const std::string& key) {
        HWND list = ui->Item(IDC_KEY_LIST);
        const LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(key.c_str()));
        RECT row = {};
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&row));
        SendMessageA(list, WM_MOUSEMOVE, 0,
                     MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2));
        return dialog->Lists().Tip().Text();
    };
    // At the designed size; sized without being activated, which would take
    // the focus from the windows of tests running beside this one.
    ui->SelectSection("Driver");
    struct Case {
        const char* key;
        const char* tip;
    };
    const Case cases[] = {
        {"Profile Vehicle File", "Vehicles\\Car1.veh"},  // cut in the row
        {"Starting Driver", ""},                         // "0", whole
        {"Vehicle File", ""},                            // not in the file
        {"Profile Vehicle File", "Vehicles\\Car1.veh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(hover(c.key), c.tip);
    }
    SetWindowPos(ui->Hwnd(), nullptr, 0, 0, 1800, 900,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    hover("Starting Driver");
    EXPECT_EQ(hover("Profile Vehicle File"), "") << "whole in a wide window";
}

// The program's words in a row (the note of a key the file lacks, the label
// of the keys before the first section) are drawn as the words they are, in
// any language: not as the bytes of their UTF-8 read in the ANSI code page.
TEST(MarkedListWords, AreDrawnAsTheirLettersNotAsTheirBytes) {
    // "(not in the file)" in Japanese, as the table holds it.
    const std::string words =
        "(\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\xAB\xE3\x81\x82\xE3\x82\x8A"
        "\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93)";
    std::wstring wide(64, L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
        CP_UTF8, 0, words.data(), static_cast<int>(words.size()), wide.data(), 64)));
    constexpr int kWidth = 900, kHeight = 24, kValueColumn = 300;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE asLetters = {}, asBytes = {};
    GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &asLetters);
    GetTextExtentPoint32A(dc, words.data(), static_cast<int>(words.size()), &asBytes);
    SelectObject(dc, oldFont);
    // Else the test could not tell the two apart.
    ASSERT_GT(std::abs(asLetters.cx - asBytes.cx), 12);

    struct Case {
        const char* what;
        bool asValue;  // the note in the value column, else the row's name
        int left;      // where the words start
    };
    const Case cases[] = {
        {"a key's note", true, kValueColumn},
        {"a section's label", false, velkin::MarkedListPainter::kGutter},
    };
    velkin::MarkedListPainter painter(font);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        velkin::RowLook look;
        if (c.asValue) {
            look.name = "Track Fog";
            look.value = words;
            look.faint = true;
            look.valueColumn = kValueColumn;
        } else {
            look.name = words;
            look.nameIsWords = true;
        }
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_LISTBOX;
        item.itemID = 0;
        item.hDC = dc;
        item.rcItem = {0, 0, kWidth, kHeight};
        painter.Draw(item, look);
        // The row's last inked column: where the words end.
        const COLORREF background = GetPixel(dc, kWidth - 1, 0);
        int inkRight = -1;
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                if (GetPixel(dc, x, y) != background)
                    inkRight = std::max(inkRight, x);
        const int drawn = inkRight + 1 - c.left;
        EXPECT_LE(std::abs(drawn - asLetters.cx), 4)
            << "drawn " << drawn << " px; as letters " << asLetters.cx << ", as bytes "
            << asBytes.cx;
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
