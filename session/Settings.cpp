#include "session/Settings.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "lang/Texts.h"
#include "profile/IniDocument.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "session/OptionControls.h"

namespace velkin {

namespace {

constexpr const char* kOptionsSection = "QzEdit Options";
constexpr const char* kRecentSection = "Recent Files";
// What "Last File" holds when no file was opened.
constexpr const char* kNoLastFile = "***";
// The start of a path stored as UTF-8.
constexpr std::string_view kUtf8Mark = "*utf8:";

// A switch is read as a number (anything but zero is on); a text is added
// to the file only once it is set, so that a file of an earlier version is
// written back as it was.
constexpr EditorOption kOptions[] = {
    {"Open last edit file at startup", &EditorSettings::openLastAtStartup, nullptr,
     IDC_OPEN_LAST_CHECK},
    {"Confirm Each Write", &EditorSettings::confirmEachWrite, nullptr, IDC_CONFIRM_CHECK},
    {"Ask before discarding unsaved changes", &EditorSettings::askBeforeDiscarding, nullptr,
     IDC_ASK_DISCARD_CHECK},
    {"Game Programs", nullptr, &EditorSettings::gamePrograms, IDC_GAME_PROGRAMS},
    {"Language", nullptr, &EditorSettings::language, IDC_LANGUAGE, true},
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
std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& path) {
    WindowPlace place;
    for (const Coordinate& coordinate : kCoordinates) {
        // No default number can stand for a missing key: a place may lie
        // anywhere, also left of and above the first screen.
        char text[32] = {};
        velkin::ProfileReadString(kWindowSection, coordinate.key, "", text, sizeof text, path);
        const char* end = text + std::strlen(text);
        const auto [stop, error] = std::from_chars(text, end, place.*coordinate.member);
        if (text == end || error != std::errc() || stop != end)
            return std::nullopt;
    }
    if (place.width <= 0 || place.height <= 0)
        return std::nullopt;
    // Screens span tens of thousands of pixels at most; numbers far beyond
    // that are spoilt, and their edges would overflow the window's arithmetic.
    constexpr int kFarthest = 1 << 20;
    const auto far = [](int value) { return value < -kFarthest || value > kFarthest; };
    if (far(place.left) || far(place.top) || far(place.width) || far(place.height))
        return std::nullopt;
    place.maximized = velkin::ProfileReadInt(kWindowSection, kMaximizedKey, 0, path) != 0;
    return place;
}

std::string RecentKey(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

// The whole value, however long: a path may be longer than a read's buffer.
std::string ReadText(const char* section, const std::string& key,
                     const std::filesystem::path& path) {
    std::string raw;
    if (!velkin::ProfileReadRawValue(section, key.c_str(), path, raw))
        return {};
    // As a read gives it: one enclosing pair of quotes goes.
    return std::string(velkin::ini::Unquote(raw));
}

// Last File's whole text: a path holding a NUL or a line break (which no
// name holds) is taken whole, so that it is refused, never cut at it and
// another file opened.
std::string ReadWholeText(const char* section, const char* key,
                          const std::filesystem::path& path) {
    std::string bytes;
    if (!velkin::ProfileReadFile(path, bytes))
        return {};
    const velkin::ini::Document document(std::move(bytes));
    const std::optional<std::string_view> whole = document.WholeValue(section, key);
    return whole ? std::string(velkin::ini::Unquote(*whole)) : std::string();
}

}  // namespace

EditorSettings EditorSettings::Load(const std::filesystem::path& path) {
    EditorSettings settings;
    // One look at the file for all of them.
    const velkin::ProfileSnapshot snapshot(path);
    for (const EditorOption& option : kOptions) {
        if (option.onOff) {
            bool& on = settings.*option.onOff;
            on = velkin::ProfileReadInt(kOptionsSection, option.key, on ? 1 : 0, path) != 0;
        } else {
            settings.*option.text = ReadText(kOptionsSection, option.key, path);
        }
    }
    settings.lastFile = PathOfSettingText(ReadWholeText(kOptionsSection, kLastFileKey, path))
                            .value_or(std::filesystem::path());
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        if (std::optional<std::filesystem::path> file =
                PathOfSettingText(ReadText(kRecentSection, RecentKey(i), path)))
            settings.recentFiles.push_back(std::move(*file));
    }
    settings.window = ReadWindowPlace(path);
    return settings;
}

bool EditorSettings::Save(const std::filesystem::path& path, unsigned groups,
                          std::string* reason) const {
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
        for (const EditorOption& option : kOptions) {
            if (option.onOff) {
                set(kOptionsSection, option.key, this->*option.onOff ? "1" : "0");
                continue;
            }
            const std::string& text = this->*option.text;
            std::string stored;
            if (!text.empty() ||
                velkin::ProfileReadRawValue(kOptionsSection, option.key, path, stored))
                set(kOptionsSection, option.key, text.c_str());
        }
    }
    if (groups & LastFile) {
        const std::string text = PathSettingText(lastFile);
        set(kOptionsSection, kLastFileKey, text.empty() ? kNoLastFile : text.c_str());
    }
    if (groups & RecentFiles) {
        // Every slot is written, so that a shorter list leaves no old name behind.
        for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
            const std::string key = RecentKey(i);
            set(kRecentSection, key.c_str(),
                i < recentFiles.size() ? PathSettingText(recentFiles[i]).c_str() : "");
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

std::span<const EditorOption> EditorOptions() {
    return kOptions;
}

std::vector<std::string> GameProgramNames(std::string_view text) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find(';', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view name = text.substr(at, end - at);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        if (!name.empty())
            names.emplace_back(name);
        at = end + 1;
    }
    return names;
}

std::filesystem::path SettingsPathIn(const std::filesystem::path& folder) {
    return folder / kSettingsFileName;
}

std::string SettingsNotSavedText(const std::filesystem::path& path, const std::string& reason) {
    return lang::Format("msg.settings.not-saved", {velkin::PathForMessage(path), reason});
}

std::string PathSettingText(const std::filesystem::path& path) {
    if (path.empty())
        return {};
    // No file name starts with '*' on Windows; natively one that does is
    // stored in the other form, so that it is not read as none.
    if (std::optional<std::string> ansi = velkin::AnsiPathText(path); ansi && ansi->front() != '*')
        return *ansi;
    if (std::optional<std::string> utf8 = velkin::PathUtf8(path))
        return std::string(kUtf8Mark) + *utf8;
    return {};
}

std::optional<std::filesystem::path> PathOfSettingText(std::string_view text) {
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark && text.size() > kUtf8Mark.size())
        return velkin::PathFromUtf8(text.substr(kUtf8Mark.size()));
    // A name starting with '*' was never a file: "***" and its kin mean none.
    if (text.empty() || text.front() == '*')
        return std::nullopt;
    if (text.find('\0') == std::string_view::npos)
        return velkin::NativePath(std::string(text).c_str());
    // Kept with its NULs: such a path names no file, and is refused whole.
    std::filesystem::path::string_type whole;
    for (std::size_t at = 0;;) {
        const std::size_t nul = std::min(text.find('\0', at), text.size());
        if (nul > at) {
            const std::optional<std::filesystem::path> part =
                velkin::NativePath(std::string(text.substr(at, nul - at)).c_str());
            if (!part)
                return std::nullopt;
            whole += part->native();
        }
        if (nul == text.size())
            break;
        whole.push_back(std::filesystem::path::value_type{});
        at = nul + 1;
    }
    return std::filesystem::path(whole);
}

}  // namespace velkin
