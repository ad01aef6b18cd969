#include "session/Settings.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "profile/ProfileAccess.h"
#include "session/PathNames.h"

namespace {

constexpr const char* kOptionsSection = "QzEdit Options";
constexpr const char* kRecentSection = "Recent Files";
// What "Last File" holds when no file was opened.
constexpr const char* kNoLastFile = "***";

// One switch of the options section: stored as "1" or "0", read as a number
// (anything but zero is on).
struct Flag {
    const char* key;
    bool EditorSettings::*member;
    bool byDefault;
};

constexpr Flag kFlags[] = {
    {"Open last edit file at startup", &EditorSettings::openLastAtStartup, false},
    {"Confirm Each Write", &EditorSettings::confirmEachWrite, false},
    {"Ask before discarding unsaved changes", &EditorSettings::askBeforeDiscarding, true},
};

constexpr const char* kLastFileKey = "Last File";

// The window's place, in a section of its own.
constexpr const char* kWindowSection = "Main Window";
struct Coordinate {
    const char* key;
    int WindowPlace::*member;
};
constexpr Coordinate kCoordinates[] = {
    {"Left", &WindowPlace::left},
    {"Top", &WindowPlace::top},
    {"Width", &WindowPlace::width},
    {"Height", &WindowPlace::height},
};
constexpr const char* kMaximizedKey = "Maximized";

// A place whose every number is there, with a size; none otherwise.
std::optional<WindowPlace> ReadWindowPlace(const std::string& path) {
    WindowPlace place;
    for (const Coordinate& coordinate : kCoordinates) {
        // No default number can stand for a missing key: a place may lie
        // anywhere, also left of and above the first screen.
        char text[32] = {};
        velkin::ProfileReadString(kWindowSection, coordinate.key, "", text, sizeof text,
                                  path.c_str());
        const char* end = text + std::strlen(text);
        const auto [stop, error] = std::from_chars(text, end, place.*coordinate.member);
        if (text == end || error != std::errc() || stop != end)
            return std::nullopt;
    }
    if (place.width <= 0 || place.height <= 0)
        return std::nullopt;
    place.maximized = velkin::ProfileReadInt(kWindowSection, kMaximizedKey, 0, path.c_str()) != 0;
    return place;
}

std::string RecentKey(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

std::string ReadText(const char* section, const std::string& key, const char* byDefault,
                     const std::string& path) {
    char text[velkin::kProfileBufferSize] = {};
    velkin::ProfileReadString(section, key.c_str(), byDefault, text, sizeof text, path.c_str());
    return text;
}

}  // namespace

EditorSettings EditorSettings::Load(const std::string& path) {
    EditorSettings settings;
    // One look at the file for all of them.
    const velkin::ProfileSnapshot snapshot(path.c_str());
    for (const Flag& flag : kFlags) {
        settings.*flag.member = velkin::ProfileReadInt(kOptionsSection, flag.key,
                                                       flag.byDefault ? 1 : 0, path.c_str()) != 0;
    }
    settings.lastFile = ReadText(kOptionsSection, kLastFileKey, kNoLastFile, path);
    // A name starting with '*' was never a file: "***" and its kin mean none.
    if (!settings.lastFile.empty() && settings.lastFile.front() == '*')
        settings.lastFile.clear();
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        const std::string file = ReadText(kRecentSection, RecentKey(i), "", path);
        if (!file.empty())
            settings.recentFiles.push_back(file);
    }
    settings.window = ReadWindowPlace(path);
    return settings;
}

bool EditorSettings::Save(const std::string& path, unsigned groups, std::string* reason) const {
    velkin::ProfileWriteBatch batch(path);
    // The settings file is the editor's own: it is written whatever else it
    // holds, as the rule for profiles is there to protect other programs' files.
    batch.Force();
    // A value no profile can hold (a line break) is not written; the others
    // are, and the save reports it.
    std::string refused;
    const auto set = [&](const char* section, const char* key, const char* value) {
        std::string why;
        if (!batch.Set(section, key, value, &why) && refused.empty())
            refused = why;
    };
    if (groups & Options) {
        for (const Flag& flag : kFlags)
            set(kOptionsSection, flag.key, this->*flag.member ? "1" : "0");
    }
    if (groups & LastFile)
        set(kOptionsSection, kLastFileKey, lastFile.empty() ? kNoLastFile : lastFile.c_str());
    if (groups & RecentFiles) {
        // Every slot is written, so that a shorter list leaves no old name behind.
        for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
            const std::string key = RecentKey(i);
            set(kRecentSection, key.c_str(), i < recentFiles.size() ? recentFiles[i].c_str() : "");
        }
    }
    if ((groups & Window) && window) {
        for (const Coordinate& coordinate : kCoordinates)
            set(kWindowSection, coordinate.key,
                std::to_string((*window).*coordinate.member).c_str());
        set(kWindowSection, kMaximizedKey, window->maximized ? "1" : "0");
    }
    if (!batch.Commit(reason))
        return false;
    if (refused.empty())
        return true;
    if (reason)
        *reason = refused;
    return false;
}

std::string SettingsPathIn(const std::string& folder) {
    return velkin::JoinPath(folder, kSettingsFileName);
}

std::string SettingsNotSavedText(const std::string& path, const std::string& reason) {
    return "Velkin could not save its settings in " + path + ":\n" + reason;
}
