#pragma once
// The editor's settings file, declared once: its name, and every setting
// with its section, key and default. Start-up, the options dialog, the last
// and recent files all read and write through this one type. Keys the file
// holds that are not declared here stay as they are.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

// The settings file, kept in the folder the editor starts in.
inline constexpr const char* kSettingsFileName = "QzEditor.qzd";
inline constexpr std::size_t kMaxRecentFiles = 8;

// The main window's place: its rectangle on the screen when it is not
// maximised, and whether it is maximised.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

struct EditorSettings {
    bool openLastAtStartup = false;
    bool confirmEachWrite = false;
    bool askBeforeDiscarding = true;
    // The executable names of the programs that write the profile (a game:
    // "Game.exe"), apart by ';'. Empty: the editor does not guess them.
    std::string gamePrograms;
    // The language the windows speak, a tag ("de", "pt-BR"); empty: the
    // system's.
    std::string language;
    std::filesystem::path lastFile;                  // empty: none
    std::vector<std::filesystem::path> recentFiles;  // newest first, at most kMaxRecentFiles
    // None until the window's place was stored once (older files hold none).
    std::optional<WindowPlace> window;

    // Which settings a save writes: each is written when it changes, so that
    // the rest of the file (and the "Last File" rule) stays as it was.
    enum Group : unsigned { Options = 1, LastFile = 2, RecentFiles = 4, Window = 8, All = 15 };

    static EditorSettings Load(const std::filesystem::path& path);
    // Writes the settings of the groups given in one replacement of the file.
    // False, with a reason a user can read, when the file cannot be written.
    [[nodiscard]] bool Save(const std::filesystem::path& path, unsigned groups,
                            std::string* reason = nullptr) const;
};

// An option the Options dialog shows, declared once in Settings.cpp: its
// key in the settings file's options section, the setting it holds (a
// switch, stored "1" or "0" and shown as a check box; or a text, stored as
// typed and shown in an edit field, or picked from a drop-down list the
// dialog fills) and the ID of the dialog's control that shows it. Its
// default is the setting's in EditorSettings.
struct EditorOption {
    const char* key;
    bool EditorSettings::*onOff = nullptr;        // a switch, or
    std::string EditorSettings::*text = nullptr;  // a text
    int control = 0;
    bool picked = false;  // the text is one of a list's entries
};
std::span<const EditorOption> EditorOptions();

// The names in a Game Programs text: apart by ';', blanks around them
// trimmed, empty ones left out.
std::vector<std::string> GameProgramNames(std::string_view text);

// The settings file's path in a folder.
std::filesystem::path SettingsPathIn(const std::filesystem::path& folder);

// What the user is told when the settings could not be stored: where, and why.
std::string SettingsNotSavedText(const std::filesystem::path& path, const std::string& reason);

// A path as the settings file stores it (Last File, the recent files). A
// path the ANSI code page holds is its ANSI text, as older versions wrote
// it and read it; any other is "*utf8:" and its UTF-8 text (an older version
// takes a Last File starting with '*' for none, and a recent file so named
// for one that no longer exists). Empty for a path that cannot be stored at
// all (on Windows a lone half of a UTF-16 pair, which no text holds).
std::string PathSettingText(const std::filesystem::path& path);
// The path a stored text names; none for "" and for a text starting with
// '*' that is not the UTF-8 form ("***" is Last File's "no file").
std::optional<std::filesystem::path> PathOfSettingText(std::string_view text);

}  // namespace velkin
