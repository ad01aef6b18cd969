#include "editor/WindowLanguage.h"

#include <windows.h>

#include "lang/Choose.h"
#include "lang/Texts.h"

namespace velkin {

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

std::string WindowLanguage::Start(const std::filesystem::path& settingsFile,
                                  std::string_view setting) {
    std::string faults;
    if (m_readFolders) {
        // A later folder's text replaces an earlier's: the user's own, beside
        // the settings, wins over the one shipped beside the program.
        std::vector<std::filesystem::path> folders = {ProgramFolder() / "lang"};
        const std::filesystem::path beside = settingsFile.parent_path() / "lang";
        if (beside != folders.front())
            folders.push_back(beside);
        for (const std::filesystem::path& folder : folders)
            for (const lang::Fault& fault : lang::Current().AddFolder(folder))
                faults.append(1, '\n').append(fault.Text());
    }
    // In the language chosen, which the files just read may name.
    Choose(setting);
    return faults;
}

bool WindowLanguage::Choose(std::string_view setting) {
    lang::Texts& texts = lang::Current();
    const std::string before = texts.Chosen();
    const std::vector<std::string> system =
        m_systemLanguages ? m_systemLanguages() : lang::SystemLanguages();
    texts.Choose(lang::ChooseLanguage(texts, setting, system));
    return texts.Chosen() != before;
}

}  // namespace velkin
