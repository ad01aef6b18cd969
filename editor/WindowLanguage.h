#pragma once
// The language the window speaks: the lang folders read at start, their bad
// lines gathered to be told once, and the choice made again from the
// settings whenever they change.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

class WindowLanguage {
public:
    // The system's languages, best first, followed when the settings name
    // none (tests); Windows' own unless set before the window starts.
    void SetSystemLanguages(std::function<std::vector<std::string>()> languages) {
        m_systemLanguages = std::move(languages);
    }
    // The program's run: the lang folders beside the program and beside the
    // settings file are read at start.
    void ReadFolders() { m_readFolders = true; }

    // Reads the folders (when asked to) and chooses the language the
    // setting names, else the system's; the bad lines found, each on a line
    // of its own, empty when none.
    [[nodiscard]] std::string Start(const std::filesystem::path& settingsFile,
                                    std::string_view setting);
    // Chooses again; true when the language is another now.
    bool Choose(std::string_view setting);

private:
    std::function<std::vector<std::string>()> m_systemLanguages;
    bool m_readFolders = false;
};

}  // namespace velkin
