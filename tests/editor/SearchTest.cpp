// The search field: what typing finds, what choosing a hit shows, Ctrl+F,
// Enter and Escape, and the field's life with the open file.
#include <gtest/gtest.h>

#include "EditorFixture.h"

namespace {

using Labels = std::vector<std::string>;

struct QueryCase {
    const char* what;
    const char* query;
    Labels labels;  // every item of the list, in order
};

const Labels kFailureRates = {
    "CURNT Failure Rate [Mechanical Failures]", "PRACT Failure Rate [Mechanical Failures]",
    "QUICK Failure Rate [Mechanical Failures]", "FRACE Failure Rate [Mechanical Failures]",
    "CHAMP Failure Rate [Mechanical Failures]", "MULTI Failure Rate [Mechanical Failures]",
    "TIMET Failure Rate [Mechanical Failures]", "DSCHL Failure Rate [Mechanical Failures]"};

// How many rows the search field's open list has room for.
int ListRows(const guitest::Driver& ui) {
    HWND combo = ui.Item(IDC_SEARCH);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    RECT client;
    GetClientRect(info.hwndList, &client);
    return client.bottom / static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
}

}  // namespace

TEST_F(EditorTest, TypingInTheSearchFieldListsTheHits) {
    const QueryCase cases[] = {
        {"a key name",
         "Steering Help Functionality",
         {"Steering Help Functionality [Driving Aids]"}},
        {"a section name", "mechanical failures", kFailureRates},
        {"a stored value", "speedway", {"Track Description [TRACK]"}},
        {"a comment word", "screens", {"Driver Name [Driver]"}},
        {"two words",
         "steering help",
         {"Steering Help [Driving Aids]", "Steering Help Functionality [Driving Aids]"}},
        {"the other way round",
         "HELP steering",
         {"Steering Help [Driving Aids]", "Steering Help Functionality [Driving Aids]"}},
        {"no match", "zzqx", {"No key matches"}},
        {"blanks only", "  ", {}},
        {"nothing", "", {}},
    };
    StartWithFile();
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": \"" + c.query + "\"");
        ui->TypeSearch(c.query);
        EXPECT_EQ(ui->Text(IDC_SEARCH), c.query);  // the list opening leaves the text alone
        EXPECT_EQ(ui->SearchItems(), c.labels);
        EXPECT_EQ(ui->SearchDropped(), !c.labels.empty());
        EXPECT_EQ(SendMessageA(ui->Item(IDC_SEARCH), CB_GETCURSEL, 0, 0), CB_ERR);
        if (ui->SearchDropped()) {
            // The open list shows every hit and no empty rows.
            EXPECT_EQ(ListRows(*ui), static_cast<int>(c.labels.size()));
        }
    }
}

TEST_F(EditorTest, SearchListStopsAtAHundredNameMatchesFirst) {
    StartWithFile();
    ui->TypeSearch("options");  // five sections' names: far more than 100 keys
    const Labels items = ui->SearchItems();
    ASSERT_EQ(items.size(), 100u);
    EXPECT_EQ(ListRows(*ui), velkin::SearchField::kVisibleRows);  // then it scrolls
    // One key name holds the word; it comes before the sections' keys, though
    // it is the last section.
    EXPECT_EQ(items.front(), "Options Num Controls [Controls]");
    EXPECT_EQ(items[1], "Maximum Effects [Sound Options]") << "then the catalogue order";
}

TEST_F(EditorTest, ArrowsAndEnterChooseAHitAsClicksOnTheListsWould) {
    StartWithFile();
    ui->TypeSearch("steering help");
    ui->SearchKey(VK_DOWN);
    ui->SearchKey(VK_DOWN);
    EXPECT_EQ(ui->Text(IDC_SEARCH), "Steering Help Functionality [Driving Aids]");
    EXPECT_EQ(dialog->Lists().Shown().Key(), 0) << "arrows only move the highlight";
    ui->SearchKey(VK_RETURN);

    EXPECT_FALSE(ui->SearchDropped());
    EXPECT_EQ(ui->Selection(IDC_SECTION_LIST), 3);
    EXPECT_EQ(ui->Selection(IDC_KEY_LIST), 1);
    EXPECT_EQ(ui->Count(IDC_KEY_LIST), 32);  // the section's keys are listed
    EXPECT_EQ(dialog->Lists().Shown().Section(), 3);
    EXPECT_EQ(dialog->Lists().Shown().Key(), 1);
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Steering Help Functionality");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "3");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "3");
    EXPECT_EQ(ui->Text(IDC_KEY_TYPE), "Whole Number");
    EXPECT_EQ(ui->Text(IDC_VALID_VALUES), "Valid range is 0 to 5");
    EXPECT_FALSE(ui->NewValueModified());
    EXPECT_EQ(ui->Text(IDC_SEARCH), "Steering Help Functionality [Driving Aids]");
    EXPECT_TRUE(ui->Focused(IDC_NEW_VALUE)) << "the value is what the user came for";
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(IsWindow(dialog->Handle()));
}

TEST_F(EditorTest, AClickOnAHitChoosesItAndEnterAloneTakesTheBest) {
    StartWithFile();
    ui->TypeSearch("mechanical failures");
    // A click on the third item of the open list.
    HWND combo = ui->Item(IDC_SEARCH);
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
    SendMessageA(dialog->Handle(), WM_COMMAND, MAKEWPARAM(IDC_SEARCH, CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "QUICK Failure Rate");
    EXPECT_EQ(dialog->Lists().Shown().Section(), 4);
    EXPECT_EQ(ui->Selection(IDC_KEY_LIST), 2);

    // Enter with nothing highlighted: the first hit.
    ui->TypeSearch("driver name");
    ui->SearchKey(VK_RETURN);
    EXPECT_EQ(ui->Items(IDC_SECTION_LIST)[static_cast<size_t>(ui->Selection(IDC_SECTION_LIST))],
              "Driver");
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Driver Name");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Ann Driver");

    // Enter on no hit changes nothing, nor does choosing the note that says so.
    ui->TypeSearch("zzqx");
    ui->SearchKey(VK_RETURN);
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Driver Name");
    ui->TypeSearch("zzqx");
    ASSERT_EQ(ui->SearchItems(), std::vector<std::string>{"No key matches"});
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SendMessageA(dialog->Handle(), WM_COMMAND, MAKEWPARAM(IDC_SEARCH, CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(combo));
    ui->SearchKey(VK_RETURN);
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Driver Name");
    EXPECT_EQ(dialog->Lists().Shown().Section(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorTest, ChoosingAHitStagesTheValueTypedBefore) {
    StartWithFile();
    const std::string before = guitest::ReadFileText(plr);
    ShowKey("Driver", "Nationality");
    ui->Type("Yvonne Quarsh");
    ui->TypeSearch("steering help functionality");  // the value field lost the focus
    ui->SearchKey(VK_RETURN);
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Steering Help Functionality");

    // The staged value is found, and shown when its key is chosen again.
    ui->TypeSearch("quarsh");
    EXPECT_EQ(ui->SearchItems(), Labels{"Nationality [Driver]"});
    ui->SearchKey(VK_RETURN);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Yvonne Quarsh");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "");      // the file's value
    EXPECT_EQ(guitest::ReadFileText(plr), before);  // staged, not written
}

TEST_F(EditorTest, EscapeEmptiesTheSearchField) {
    StartWithFile();
    ui->TypeSearch("steering");
    ASSERT_TRUE(ui->SearchDropped());
    ui->SearchKey(VK_ESCAPE);
    EXPECT_EQ(ui->Text(IDC_SEARCH), "");
    EXPECT_TRUE(ui->SearchItems().empty());
    EXPECT_FALSE(ui->SearchDropped());
    // Enter in the empty field chooses nothing.
    ui->SearchKey(VK_RETURN);
    EXPECT_EQ(ui->Selection(IDC_SECTION_LIST), -1);
    EXPECT_FALSE(dialog->Ended());
}

TEST_F(EditorTest, TheSearchFieldIsDisabledWithNoFileAndEmptiedByTheNextOpen) {
    Start();
    EXPECT_FALSE(IsWindowEnabled(ui->Item(IDC_SEARCH)));
    ui->Command(ID_ACCEL_FIND);
    EXPECT_FALSE(ui->Focused(IDC_SEARCH));

    picker.answers.push_back(plr);
    ui->Click(IDC_OPEN_PLR);
    EXPECT_TRUE(IsWindowEnabled(ui->Item(IDC_SEARCH)));
    ui->TypeSearch("steering");
    EXPECT_FALSE(ui->SearchItems().empty());

    picker.answers.push_back(plr);
    ui->Click(IDC_OPEN_PLR);
    EXPECT_EQ(ui->Text(IDC_SEARCH), "");
    EXPECT_TRUE(ui->SearchItems().empty());
}

// Through the real modal loop: the accelerator, and Enter and Escape, which
// in any other field would press Close or end the dialog.
TEST_F(EditorTest, CtrlFEnterAndEscapeInTheRunningDialog) {
    picker.answers.push_back(plr);
    CVelkinDlg modal(nullptr, picker);
    guitest::Driver run(modal);
    bool focusedByCtrlF = false, chosen = false, stillOpenAfterEscape = false;
    const auto post = [&](HWND to, UINT message, WPARAM key) { PostMessageA(to, message, key, 1); };
    guitest::RunModal(modal, [&] {
        run.Click(IDC_OPEN_PLR);
        run.SelectSection("Driver");  // the focus is in the section list
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        post(run.Item(IDC_SECTION_LIST), WM_KEYDOWN, 'F');
        guitest::Later([&] {
            BYTE up[256] = {};
            GetKeyboardState(up);
            up[VK_CONTROL] = 0;
            SetKeyboardState(up);
            focusedByCtrlF = run.Focused(IDC_SEARCH);
            for (char c : std::string("spin recovery"))
                post(run.SearchEdit(), WM_CHAR, static_cast<unsigned char>(c));
            post(run.SearchEdit(), WM_KEYDOWN, VK_RETURN);
            guitest::Later([&] {
                chosen = run.Text(IDC_KEY_NAME) == "Spin Recovery";
                run.Command(ID_ACCEL_FIND);
                post(run.SearchEdit(), WM_KEYDOWN, VK_ESCAPE);
                guitest::Later([&] {
                    stillOpenAfterEscape = !modal.Ended() && run.Text(IDC_SEARCH).empty();
                    modal.EndDialog(IDCANCEL);
                });
            });
        });
    });
    EXPECT_TRUE(focusedByCtrlF);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_EQ(modal.Result(), IDCANCEL);
    guitest::DrainQuit();
}
