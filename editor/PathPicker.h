#pragma once
// The two pickers of the editor behind one small interface, so that tests can
// script the answers. The system one shows the standard file-open dialog and
// the shell's folder browser.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace velkin {

class PathPicker {
public:
    virtual ~PathPicker() = default;
    // File-open dialog owned by owner; filter is "Description|pattern". The
    // chosen full path (any name, any length), or nothing when cancelled.
    virtual std::optional<std::filesystem::path> PickFile(HWND owner, const std::string& filter,
                                                          DWORD flags) = 0;
    // Folder browser with that title, no owner, the whole shell namespace. The
    // folder's file-system path, or nothing when cancelled or when it has none.
    virtual std::optional<std::filesystem::path> PickFolder(const std::string& title) = 0;
};

PathPicker& SystemPathPicker();

// The filter of the pickers that ask for a profile (Open, Import).
inline constexpr const char* kPlayerFileFilter = "Player Files (*.plr)|*.plr";
// The same, its description in the language chosen.
std::string PlayerFileFilter();

}  // namespace velkin
