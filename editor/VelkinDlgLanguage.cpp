// The main dialog's language: chosen at start and again when the options
// change, every word the window shows set in it without a restart.
#include <string>
#include <vector>

#include "editor/MainWindowTexts.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "lang/Choose.h"
#include "lang/Texts.h"

namespace {

// The folder the program runs from; empty when it cannot be told.
std::filesystem::path ProgramFolder() {
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return {};
    return std::filesystem::path(std::wstring(path.data(), length)).parent_path();
}

}  // namespace

void CVelkinDlg::StartLanguage() {
    if (m_readLanguageFolders) {
        // A later folder's text replaces an earlier's: the user's own, beside
        // the settings, wins over the one shipped beside the program.
        std::vector<std::filesystem::path> folders = {ProgramFolder() / "lang"};
        const std::filesystem::path settings = m_session->SettingsPath().parent_path() / "lang";
        if (settings != folders.front())
            folders.push_back(settings);
        std::string faults;
        for (const std::filesystem::path& folder : folders)
            for (const velkin::lang::Fault& fault : velkin::lang::Current().AddFolder(folder))
                faults.append(1, '\n').append(fault.Text());
        // In the language chosen, which the files just read may name.
        ChooseLanguage();
        if (!faults.empty())
            m_answers.Warn(velkin::lang::Format("msg.lang.bad-lines", {faults}));
    } else {
        ChooseLanguage();
    }
    velkin::WordMainWindow(Handle(), true);
    m_placement.FitToTexts();
}

void CVelkinDlg::ChooseLanguage() {
    velkin::lang::Texts& texts = velkin::lang::Current();
    const std::vector<std::string> system =
        m_systemLanguages ? m_systemLanguages() : velkin::lang::SystemLanguages();
    texts.Choose(velkin::lang::ChooseLanguage(texts, m_session->Settings().language, system));
}

void CVelkinDlg::Reword() {
    velkin::WordMainWindow(Handle(), false);
    m_placement.FitToTexts();
    // The Edit menu's steps are named again, whatever they were.
    m_undoText.clear();
    m_redoText.clear();
    m_editor.Reword();
    // The lists' rows as the view words them now, drawn anew (the keys
    // before the first section are named at drawing).
    m_lists.KeepInStep(false);
    m_lists.UpdateMarks();
    InvalidateRect(Item(IDC_SECTION_LIST), nullptr, TRUE);
    InvalidateRect(Item(IDC_KEY_LIST), nullptr, TRUE);
    m_opening.ShowRecentFiles();
    UpdateStatus();
}
