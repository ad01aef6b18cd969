// The editor on a system whose language is not English, as the program runs
// there: the language taken from Windows (no setting names one), the lang
// folder beside the settings read at start with its bad line told in a real
// message box, the menus, another message box and the Options dialog in the
// system's language, and the Language drop-down switching the open window
// to French. The system's language is the one the script started Wine in
// (VELKIN_SYSTEM_LANGUAGE: its tag).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GuiTestSupport.h"
#include "WindowWords.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "lang/Choose.h"
#include "lang/Texts.h"
#include "winui/WideText.h"

namespace {

// The words the program must show, per system language, as a user of it reads them.
struct Expected {
    const char* tag;
    const char* fileMenu;
    const char* keysLabel;
    const char* importFirst;
    const char* optionsCaption;
    const char* languageLabel;
    const char* systemEntry;
    const char* badLines;  // the start of the message on the lang folder's bad line
};
const Expected kExpected[] = {
    {"de", "&Datei", "Schlüssel", "Öffnen Sie zuerst das Profil, in das importiert werden soll.",
     "Qz Edit – Optionen", "Sprache", "Systemstandard", "Einige Texte der lang-Ordner"},
    {"ja", "ファイル(&F)", "キー", "先にインポート先のプロファイルを開いてください。",
     "Qz Edit のオプション", "言語", "システムの既定", "lang フォルダーの一部のテキスト"},
};

const Expected* ExpectedHere() {
    const char* tag = std::getenv("VELKIN_SYSTEM_LANGUAGE");
    for (const Expected& expected : kExpected)
        if (tag && std::string(tag) == expected.tag)
            return &expected;
    return nullptr;
}

// A message box of the program: its text, and OK pressed.
std::string AnswerBox(HWND box) {
    const std::string text = velkin::winui::WindowTextUtf8(GetDlgItem(box, 0xFFFF));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return text;
}

bool IsMessageBox(HWND hwnd) {
    char name[16] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return std::string(name) == "#32770" && GetDlgItem(hwnd, 0xFFFF) != nullptr &&
           GetDlgItem(hwnd, IDC_LANGUAGE) == nullptr;
}

bool IsOptions(HWND hwnd) {
    return GetDlgItem(hwnd, IDC_LANGUAGE) != nullptr;
}

}  // namespace

TEST(SystemLanguage, TheEditorSpeaksTheSystemsLanguageAndSwitchesToFrenchAtOnce) {
    const Expected* expected = ExpectedHere();
    ASSERT_NE(expected, nullptr) << "VELKIN_SYSTEM_LANGUAGE names no language of this test";
    // Wine's display language is the locale the script started it in.
    const std::vector<std::string> system = velkin::lang::SystemLanguages();
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(system.front().substr(0, 2), expected->tag) << system.front();

    guitest::TempFolder folder;
    // A table beside the settings: one text replaced, one line without its tab.
    CreateDirectoryA(folder.File("lang").c_str(), nullptr);
    guitest::WriteFileText(folder.File("lang\\") + expected->tag + ".txt",
                           "main.sections\tSECTIONS*\nmain.keys without a tab\n");

    std::string startBox;
    guitest::RealWindowAnswer start(IsMessageBox, [&](HWND box) { startBox = AnswerBox(box); });
    CVelkinDlg dialog;
    dialog.Language().ReadFolders();
    ASSERT_NE(dialog.Create(), nullptr);
    ASSERT_TRUE(start.Answered());
    // Told once, in the system's language, with the file and the line.
    EXPECT_EQ(startBox.rfind(expected->badLines, 0), 0u) << startBox;
    EXPECT_NE(startBox.find(std::string(expected->tag) + ".txt:2"), std::string::npos) << startBox;
    HWND window = dialog.Handle();

    // The menus and the labels; the line left out keeps the built-in text.
    EXPECT_EQ(velkin::lang::Current().Chosen(), expected->tag);
    EXPECT_EQ(guitest::PopupWords(window, ID_FILE_OPEN_PLR), expected->fileMenu);
    EXPECT_EQ(guitest::ItemWords(window, IDC_KEYS_LABEL), expected->keysLabel);
    EXPECT_EQ(guitest::ItemWords(window, IDC_SECTIONS_LABEL), "SECTIONS*");

    std::string importBox;
    guitest::RealWindowAnswer import(IsMessageBox, [&](HWND box) { importBox = AnswerBox(box); });
    SendMessageW(window, WM_COMMAND, ID_FILE_IMPORT, 0);
    ASSERT_TRUE(import.Answered());
    EXPECT_EQ(importBox, expected->importFirst);

    std::string caption, label, first;
    guitest::RealWindowAnswer options(IsOptions, [&](HWND found) {
        caption = velkin::winui::WindowTextUtf8(found);
        label = guitest::ItemWords(found, IDC_LANGUAGE_LABEL);
        const std::vector<std::string> entries = guitest::ComboEntries(GetDlgItem(found, IDC_LANGUAGE));
        first = entries.empty() ? "" : entries.front();
        guitest::PickEntry(GetDlgItem(found, IDC_LANGUAGE), "Français");
        PostMessageW(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
    });
    SendMessageW(window, WM_COMMAND, ID_OPTIONS, 0);
    ASSERT_TRUE(options.Answered());
    EXPECT_EQ(caption, expected->optionsCaption);
    EXPECT_EQ(label, expected->languageLabel);
    EXPECT_EQ(first, expected->systemEntry);

    // French at once, in the open window.
    EXPECT_EQ(velkin::lang::Current().Chosen(), "fr");
    EXPECT_EQ(guitest::PopupWords(window, ID_FILE_OPEN_PLR), "&Fichier");
    EXPECT_EQ(guitest::MenuWords(window, ID_FILE_OPEN_PLR), "&Ouvrir un fichier Plr");
    EXPECT_EQ(guitest::ItemWords(window, IDC_KEYS_LABEL), "Clés");
    dialog.Destroy();
    EXPECT_EQ(guitest::LineValue(folder.File(velkin::kSettingsFileName), "Language"), "fr");
}
