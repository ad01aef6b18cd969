// The windows in the language chosen: the Options dialog's Language
// drop-down and what it stores, the language the main window starts in, a
// change applied at once to the open window, and a message box's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "WindowWords.h"
#include "editor/OptionsDlg.h"
#include "lang/Texts.h"
#include "session/SessionView.h"
#include "winui/DialogTexts.h"
#include "winui/WideText.h"

using guitest::ComboEntries;
using guitest::ComboSelected;
using guitest::ItemWords;
using guitest::MenuWords;
using guitest::PickEntry;
using guitest::PopupWords;
using guitest::WriteFileText;

namespace {

// Every language named in itself, after the system's.
const std::vector<std::string> kEntries = {
    "System default", "Deutsch", "Français", "Español", "Italiano", "Português (Brasil)",
    "Polski",         "Русский", "日本語",   "简体中文", "English"};

bool IsOptions(HWND hwnd) {
    return GetDlgItem(hwnd, IDC_LANGUAGE) != nullptr && GetDlgItem(hwnd, IDC_OPEN_LAST_CHECK);
}

}  // namespace

TEST_F(EditorTest, TheLanguageDropDownNamesEveryLanguageInItselfAfterTheSystems) {
    COptionsDlg options(nullptr, velkin::EditorSettings{});
    HWND hwnd = options.Create();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ComboEntries(GetDlgItem(hwnd, IDC_LANGUAGE)), kEntries);
    EXPECT_EQ(ComboSelected(GetDlgItem(hwnd, IDC_LANGUAGE)), "System default");
    options.Destroy();
}

// Guards what Language= holds: the entry shown for a stored tag (one a
// table serves through its language, one none serves as the system's), and
// the tag an entry picked stores; no pick leaves the stored text as it was,
// and a file that never named a language is not given a line for it.
TEST_F(EditorTest, TheStoredLanguageIsShownAndThePickStoredAsItsTag) {
    struct Case {
        const char* stored;  // nullptr: no Language line
        const char* shown;
        const char* picked;  // nullptr: none
        const char* written;  // nullptr: no Language line
    };
    const Case cases[] = {
        {nullptr, "System default", nullptr, nullptr},
        {"de", "Deutsch", "Português (Brasil)", "pt-BR"},
        {"pt-BR", "Português (Brasil)", "System default", ""},
        {"de-AT", "Deutsch", nullptr, "de-AT"},
        {"de-AT", "Deutsch", "Deutsch", "de-AT"},
        {"xx", "System default", "日本語", "ja"},
        {"", "System default", "English", "en"},
        {"ZH-cn", "简体中文", "Polski", "pl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "no line") + " -> " +
                     (c.picked ? c.picked : "no pick"));
        std::string text = "[QzEdit Options]\r\nConfirm Each Write=0\r\n";
        if (c.stored)
            text += std::string("Language=") + c.stored + "\r\n";
        WriteFileText(settings, text);
        COptionsDlg options(nullptr, velkin::EditorSettings::Load(settings));
        HWND hwnd = options.Create();
        ASSERT_NE(hwnd, nullptr);
        HWND combo = GetDlgItem(hwnd, IDC_LANGUAGE);
        EXPECT_EQ(ComboSelected(combo), c.shown);
        if (c.picked) {
            ASSERT_TRUE(PickEntry(combo, c.picked));
        }
        SendMessageA(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
        ASSERT_EQ(options.Result(), IDOK);
        options.Destroy();
        ASSERT_TRUE(options.Chosen().Save(settings, velkin::EditorSettings::Options));
        const std::optional<std::string> written = guitest::LineValue(settings, "Language");
        if (c.written) {
            EXPECT_EQ(written, c.written);
        } else {
            EXPECT_EQ(written, std::nullopt);
        }
        EXPECT_EQ(velkin::EditorSettings::Load(settings).language, c.written ? c.written : "");
    }
}

// The dialog's own words come from the tables: German when German is
// chosen, English when English is.
TEST_F(EditorTest, TheOptionsDialogSpeaksTheLanguageChosen) {
    struct Case {
        const char* tag;
        const char* caption;
        const char* languageLabel;
        const char* confirm;
        const char* systemEntry;
    };
    const Case cases[] = {
        {"de", "Qz Edit – Optionen", "Sprache", "Jede Änderung vor dem Schreiben bestätigen",
         "Systemstandard"},
        {"en", "Qz Edit Options", "Language", "Confirm Each change before writing to file",
         "System default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        velkin::lang::Current().Choose(c.tag);
        COptionsDlg options(nullptr, velkin::EditorSettings{});
        HWND hwnd = options.Create();
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(velkin::winui::WindowTextUtf8(hwnd), c.caption);
        EXPECT_EQ(ItemWords(hwnd, IDC_LANGUAGE_LABEL), c.languageLabel);
        EXPECT_EQ(ItemWords(hwnd, IDC_CONFIRM_CHECK), c.confirm);
        const std::vector<std::string> entries = ComboEntries(GetDlgItem(hwnd, IDC_LANGUAGE));
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front(), c.systemEntry);
        // The languages keep their own names in every language.
        EXPECT_EQ(std::vector<std::string>(entries.begin() + 1, entries.end()),
                  std::vector<std::string>(kEntries.begin() + 1, kEntries.end()));
        options.Destroy();
    }
    velkin::lang::Current().Choose("en");
}

// Guards the choice at start: the setting's language, else the first of the
// system's languages a table serves, else English; each shown in the menu
// bar, an item, a label and a button.
TEST_F(EditorTest, TheWindowStartsInTheSettingsLanguageElseTheSystemsElseEnglish) {
    struct Case {
        const char* setting;  // nullptr: no Language line
        std::vector<std::string> system;
        const char* fileMenu;
        const char* openItem;
        const char* keysLabel;
        const char* closeButton;
    };
    const Case cases[] = {
        {nullptr, {}, "&File", "&Open Plr File", "Keys", "Close"},
        {"de", {}, "&Datei", "Plr-Datei ö&ffnen", "Schlüssel", nullptr},
        {nullptr, {"fr-CA"}, "&Fichier", "&Ouvrir un fichier Plr", "Clés", nullptr},
        {"fr", {"de-DE"}, "&Fichier", "&Ouvrir un fichier Plr", "Clés", nullptr},
        {"", {"xx-YY", "ja-JP", "de"}, "ファイル(&F)", "Plr ファイルを開く(&O)", "キー", nullptr},
        {"xx", {"sv-SE"}, "&File", "&Open Plr File", "Keys", "Close"},
        {"en", {"ru-RU"}, "&File", "&Open Plr File", "Keys", "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "no line") + " / " +
                     (c.system.empty() ? "" : c.system.front()));
        if (c.setting)
            WriteFileText(settings, std::string("[QzEdit Options]\r\nLanguage=") + c.setting + "\r\n");
        else
            DeleteFileA(settings.c_str());
        systemLanguages = c.system;
        Start();
        HWND window = dialog->Handle();
        EXPECT_EQ(PopupWords(window, ID_FILE_OPEN_PLR), c.fileMenu);
        EXPECT_EQ(MenuWords(window, ID_FILE_OPEN_PLR), c.openItem);
        EXPECT_EQ(ItemWords(window, IDC_KEYS_LABEL), c.keysLabel);
        EXPECT_EQ(ItemWords(window, IDOK),
                  c.closeButton ? std::string(c.closeButton) : velkin::lang::Text("main.close"));
        if (!c.closeButton) {
            EXPECT_NE(ItemWords(window, IDOK), "Close");
        }
        dialog->Destroy();
        dialog.reset();
    }
}

// Guards the change without a restart: French picked in the Options dialog
// run from the menu re-words the open window at once (the menu bar and its
// items, the labels and buttons, the title, the status line and the shown
// key's words) and is stored; the next Options dialog speaks French.
TEST_F(EditorTest, ALanguagePickedInOptionsSwitchesTheOpenWindowAtOnce) {
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    ui->Type("Someone else");
    ASSERT_EQ(PopupWords(dialog->Handle(), ID_FILE_OPEN_PLR), "&File");
    ASSERT_EQ(ItemWords(dialog->Handle(), IDC_KEYS_LABEL), "Keys");

    guitest::RealWindowAnswer answer(IsOptions, [](HWND options) {
        PickEntry(GetDlgItem(options, IDC_LANGUAGE), "Français");
        PostMessageA(GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
    });
    ui->Command(ID_OPTIONS);
    ASSERT_TRUE(answer.Answered());

    HWND window = dialog->Handle();
    EXPECT_EQ(velkin::lang::Current().Chosen(), "fr");
    EXPECT_EQ(PopupWords(window, ID_FILE_OPEN_PLR), "&Fichier");
    EXPECT_EQ(PopupWords(window, ID_PRESET_SAVE), "&Préréglages");
    EXPECT_EQ(MenuWords(window, ID_FILE_OPEN_PLR), "&Ouvrir un fichier Plr");
    EXPECT_EQ(MenuWords(window, ID_OPTIONS), "&Options");
    EXPECT_EQ(ItemWords(window, IDC_KEYS_LABEL), "Clés");
    EXPECT_EQ(ItemWords(window, IDC_SECTIONS_LABEL), velkin::lang::Text("main.sections"));
    EXPECT_EQ(ItemWords(window, IDC_SAVE_ALL), velkin::lang::Text("main.save-all"));
    EXPECT_NE(ItemWords(window, IDC_SAVE_ALL), "Save All Modified");
    // Undo named after its step again, with the French shortcut's words.
    const std::string undo = MenuWords(window, ID_EDIT_UNDO);
    EXPECT_NE(undo.find("\t" + velkin::lang::Text("menu.shortcut.undo")), std::string::npos) << undo;
    // What the session says now, asked again: its words follow the language.
    EXPECT_EQ(ItemWords(window, IDC_STATUS), dialog->Session().StatusLine());
    EXPECT_EQ(velkin::winui::WindowTextUtf8(window).rfind(velkin::lang::Text("main.caption"), 0), 0u);
    // The text typed stays; the words about the key are the session's now.
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Someone else");
    EXPECT_TRUE(ui->NewValueModified());
    const velkin::SessionView view(dialog->Session());
    const std::optional<velkin::KeyFields> fields = view.Fields(dialog->Lists().Shown());
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(ItemWords(window, IDC_KEY_TYPE), fields->type);
    EXPECT_EQ(ItemWords(window, IDC_VALID_VALUES), fields->validValues);
    EXPECT_EQ(ItemWords(window, IDC_VALIDITY),
              view.Validity(dialog->Lists().Shown(), "Someone else", true));
    EXPECT_EQ(guitest::LineValue(settings, "Language"), "fr");
    EXPECT_EQ(dialog->Session().Settings().language, "fr");

    std::string caption;
    guitest::RealWindowAnswer again(IsOptions, [&](HWND options) {
        caption = velkin::winui::WindowTextUtf8(options);
        PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
    });
    ui->Command(ID_OPTIONS);
    ASSERT_TRUE(again.Answered());
    EXPECT_EQ(caption, "Options de Qz Edit");
    EXPECT_EQ(velkin::lang::Current().Chosen(), "fr");
}

// A message box a part of the window shows speaks the language chosen.
TEST_F(EditorTest, AMessageBoxOfTheWindowSpeaksTheLanguageChosen) {
    const std::pair<const char*, const char*> cases[] = {
        {"de", "Öffnen Sie zuerst das Profil, in das importiert werden soll."},
        {"en", "Open the profile to import into first."},
    };
    for (const auto& [tag, words] : cases) {
        SCOPED_TRACE(tag);
        WriteFileText(settings, std::string("[QzEdit Options]\r\nLanguage=") + tag + "\r\n");
        Start();
        boxes.shown.clear();
        ui->Command(ID_FILE_IMPORT);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, words);
        dialog->Destroy();
        dialog.reset();
    }
}

namespace {

// Every string item of the menu bar, its popups and the system menu, in order.
void CollectMenu(HMENU menu, std::vector<std::pair<UINT, std::string>>& items) {
    for (int at = 0; menu && at < GetMenuItemCount(menu); ++at) {
        wchar_t text[256] = {};
        if (GetMenuStringW(menu, static_cast<UINT>(at), text, 256, MF_BYPOSITION) > 0)
            items.emplace_back(GetMenuItemID(menu, at), velkin::winui::Utf8(text));
        if (HMENU popup = GetSubMenu(menu, at))
            CollectMenu(popup, items);
    }
}

}  // namespace

// Guards an item the wording misses (one added to the menu later, a popup
// known by a command it no longer holds): in German and in Japanese every
// item of the menus differs from its English text, and keeps its shortcut's
// hint after a tab. Undo and Redo are named by the session after their steps.
TEST_F(EditorTest, EveryMenuItemIsWordedInTheLanguageAndKeepsItsShortcut) {
    std::vector<std::pair<UINT, std::string>> english;
    Start();
    CollectMenu(GetMenu(dialog->Handle()), english);
    CollectMenu(GetSystemMenu(dialog->Handle(), FALSE), english);
    dialog->Destroy();
    dialog.reset();
    ASSERT_GT(english.size(), 20u);
    for (const char* tag : {"de", "ja"}) {
        SCOPED_TRACE(tag);
        WriteFileText(settings, std::string("[QzEdit Options]\r\nLanguage=") + tag + "\r\n");
        Start();
        std::vector<std::pair<UINT, std::string>> worded;
        CollectMenu(GetMenu(dialog->Handle()), worded);
        CollectMenu(GetSystemMenu(dialog->Handle(), FALSE), worded);
        ASSERT_EQ(worded.size(), english.size());
        for (std::size_t i = 0; i < english.size(); ++i) {
            SCOPED_TRACE(english[i].second);
            EXPECT_EQ(worded[i].first, english[i].first);
            const bool hint = english[i].second.find('\t') != std::string::npos;
            EXPECT_EQ(worded[i].second.find('\t') != std::string::npos, hint) << worded[i].second;
            if (english[i].first == ID_EDIT_UNDO || english[i].first == ID_EDIT_REDO)
                continue;
            // The system menu's own items (Move, Close...) are Wine's.
            if (english[i].first >= 0xF000 && english[i].first != UINT(-1))
                continue;
            EXPECT_NE(worded[i].second, english[i].second);
            EXPECT_FALSE(worded[i].second.empty());
        }
        dialog->Destroy();
        dialog.reset();
    }
}

// Guards the words the lists and the search draw themselves: after a switch
// to German the label of the keys before the first section is drawn anew in
// German without anything else redrawing it, and a search that finds nothing
// says so in German.
TEST_F(EditorTest, TheListsAndTheSearchSpeakTheLanguagePickedAtOnce) {
    WriteFileText(plr, "Loose Key=1\r\n" + guitest::ReadFileText(plr));
    StartWithFile();
    std::map<int, std::string> drawn;  // section rows by index
    dialog->Lists().Painter().OnDrawn([&](const velkin::DrawnRow& row) {
        if (row.listId == IDC_SECTION_LIST)
            drawn[row.index] = row.name;
    });
    const std::vector<std::string> sections = ui->Items(IDC_SECTION_LIST);
    const auto at = std::find(sections.begin(), sections.end(), "");
    ASSERT_NE(at, sections.end());
    const int index = static_cast<int>(at - sections.begin());
    RedrawWindow(ui->Item(IDC_SECTION_LIST), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_EQ(drawn[index], "(before the first section)");

    drawn.clear();
    guitest::RealWindowAnswer answer(IsOptions, [](HWND options) {
        PickEntry(GetDlgItem(options, IDC_LANGUAGE), "Deutsch");
        PostMessageA(GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
    });
    ui->Command(ID_OPTIONS);
    ASSERT_TRUE(answer.Answered());
    // Only what the switch left to be painted is painted.
    UpdateWindow(ui->Item(IDC_SECTION_LIST));
    EXPECT_EQ(drawn[index], "(vor dem ersten Abschnitt)");

    ui->TypeSearch("zzqx");
    EXPECT_EQ(ComboEntries(ui->Item(IDC_SEARCH)), std::vector<std::string>{"Kein Schlüssel passt"});
}

// Guards Key Information in a language whose words the ANSI code page cannot
// write: the word on a key the file lacks is the program's, shown whole in
// Japanese; a key's comment is the profile's own text, shown from its bytes
// as before.
TEST_F(EditorTest, KeyInformationShowsTheProgramsWordsAndTheProfilesCommentEachWhole) {
    systemLanguages = {"ja"};
    StartWithFile();
    ASSERT_EQ(velkin::lang::Current().Chosen(), "ja");
    const std::string notice = velkin::lang::Text("main.not-in-file-info");
    ASSERT_NE(notice, velkin::lang::Texts().Text("main.not-in-file-info"));
    const struct {
        const char* section;
        const char* key;
        std::string info;
    } cases[] = {
        {"Driving Aids", "Autopit", notice},
        {"Chat", "Quick Chat #1", notice},
        {"Driver", "Driver Name", " shown on the timing screens"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ShowKey(c.section, c.key);
        EXPECT_EQ(ItemWords(dialog->Handle(), IDC_KEY_INFO), c.info);
    }
}

namespace {

std::vector<RECT> Places(HWND window) {
    std::vector<RECT> places;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        places.push_back(rect);
    }
    return places;
}

LONG LeastWidth(HWND window) {
    MINMAXINFO info = {};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info.ptMinTrackSize.x;
}

}  // namespace

// Guards the main window's room for its words: German picked in Options
// grows the label and the buttons it would cut, keeps the bottom row's
// buttons apart, and widens the window's least width (the window grown to
// it); English picked again gives every place and the least width back.
TEST_F(EditorTest, TheWindowMakesRoomForTheLanguagePickedAndGivesItBack) {
    StartWithFile();
    HWND window = dialog->Handle();
    const std::vector<RECT> english = Places(window);
    const LONG englishLeast = LeastWidth(window);
    RECT englishWindow;
    GetWindowRect(window, &englishWindow);
    const auto pick = [&](const char* language) {
        guitest::RealWindowAnswer answer(IsOptions, [language](HWND options) {
            PickEntry(GetDlgItem(options, IDC_LANGUAGE), language);
            PostMessageA(GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
        });
        ui->Command(ID_OPTIONS);
        ASSERT_TRUE(answer.Answered());
    };
    pick("Deutsch");
    ASSERT_EQ(velkin::lang::Current().Chosen(), "de");
    for (int id : {IDC_FIND_LABEL, IDC_OPEN_PLR, IDC_REVERT, IDC_SAVE_CURRENT_KEY, IDC_SAVE_ALL}) {
        SCOPED_TRACE(ItemWords(window, id));
        RECT own;
        GetClientRect(GetDlgItem(window, id), &own);
        EXPECT_GE(own.right, velkin::winui::NeededWidth(GetDlgItem(window, id)));
    }
    const int row[] = {IDOK, IDC_OPEN_PLR, IDC_REVERT, IDC_SAVE_CURRENT_KEY, IDC_SAVE_ALL};
    for (std::size_t i = 0; i + 1 < std::size(row); ++i) {
        RECT left;
        RECT right;
        GetWindowRect(GetDlgItem(window, row[i]), &left);
        GetWindowRect(GetDlgItem(window, row[i + 1]), &right);
        EXPECT_LT(left.right, right.left) << row[i] << " meets " << row[i + 1];
    }
    EXPECT_GT(LeastWidth(window), englishLeast);
    RECT grown;
    GetWindowRect(window, &grown);
    EXPECT_GE(grown.right - grown.left, LeastWidth(window));

    pick("English");
    ASSERT_EQ(velkin::lang::Current().Chosen(), "en");
    EXPECT_EQ(LeastWidth(window), englishLeast);
    SetWindowPos(window, nullptr, 0, 0, englishWindow.right - englishWindow.left,
                 englishWindow.bottom - englishWindow.top, SWP_NOMOVE | SWP_NOZORDER);
    const std::vector<RECT> back = Places(window);
    ASSERT_EQ(back.size(), english.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_TRUE(EqualRect(&back[i], &english[i])) << "window " << i;
}
