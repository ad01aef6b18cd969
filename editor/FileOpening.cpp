#include "editor/FileOpening.h"

#include <filesystem>
#include <vector>

#include "editor/resource.h"
#include "lang/Texts.h"
#include "profile/PathText.h"
#include "session/RecentFiles.h"
#include "session/SessionView.h"
#include "session/Settings.h"
#include "winui/Dialog.h"
#include "winui/MessageBox.h"
#include "winui/SystemLibrary.h"
#include "winui/WideText.h"

namespace {

namespace fs = std::filesystem;

// Marks the File menu items that list the recent files.
constexpr ULONG_PTR kRecentItemTag = 0x52434E54;

// The full path, as the system makes it (any length).
fs::path FullPath(const fs::path& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD got =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    return got > 0 && got < buffer.size() ? fs::path(std::wstring(buffer.data(), got)) : path;
}

}  // namespace

namespace velkin {

void FileOpening::Attach(HWND window, EditorSession& session, Neighbours neighbours) {
    m_window = window;
    m_session = &session;
    m_neighbours = std::move(neighbours);
}

void FileOpening::TellCannotOpen(const std::string& text) {
    // At start the window is not on screen yet: a box owned by a hidden
    // window can end up behind others.
    if (!IsWindowVisible(m_window))
        ShowWindow(m_window, SW_SHOW);
    winui::ShowMessageBox(m_window, text, winui::AppName(), MB_OK | MB_ICONEXCLAMATION);
}

bool FileOpening::Open(const fs::path& path) {
    const fs::path full = FullPath(path);
    const std::string problem = SessionView::WhyCannotOpen(full);
    if (!problem.empty()) {
        TellCannotOpen(EditorSession::CannotOpenText(full, problem));
        return false;
    }
    // Asked only when the open can go ahead.
    const EditorSession::Opened opened = m_session->Open(full);
    if (!opened.opened) {
        m_neighbours.refused();
        return false;
    }
    m_neighbours.opened();
    ShowRecentFiles();
    m_answers.Tell(opened.settings);
    return true;
}

void FileOpening::OnOpen() {
    const std::optional<fs::path> path =
        m_picker.PickFile(m_window, PlayerFileFilter(), OFN_FILEMUSTEXIST);
    if (path)
        Open(*path);
}

void FileOpening::OpenRecent(std::size_t index) {
    if (index >= m_session->RecentFiles().size())
        return;
    const fs::path path = m_session->RecentFiles()[index];
    if (!EditorSession::Vanished(path)) {
        Open(path);
        return;
    }
    winui::ShowMessageBox(m_window,
                          lang::Format("msg.recent.gone", {PathForMessage(path)}),
                          winui::AppName(), MB_OK | MB_ICONEXCLAMATION);
    const SettingsSaved saved = m_session->ForgetRecentFile(path);
    ShowRecentFiles();
    m_answers.Tell(saved);
}

void FileOpening::ShowRecentFiles() {
    HMENU menu = GetMenu(m_window);
    HMENU file = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!file)
        return;
    for (int i = GetMenuItemCount(file) - 1; i >= 0; --i) {
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_DATA;
        if (GetMenuItemInfoA(file, static_cast<UINT>(i), TRUE, &item) &&
            item.dwItemData == kRecentItemTag)
            DeleteMenu(file, static_cast<UINT>(i), MF_BYPOSITION);
    }
    const std::vector<fs::path>& files = m_session->RecentFiles();
    if (files.empty())
        return;

    // Before the separator above Exit: a separator of their own, then the files.
    int exit = GetMenuItemCount(file) - 1;
    while (exit >= 0 && GetMenuItemID(file, exit) != ID_FILE_EXIT)
        --exit;
    UINT at = static_cast<UINT>(exit > 0 ? exit - 1 : GetMenuItemCount(file));
    // The menu's texts are wide: a file's path may hold any character.
    const auto insert = [&](UINT type, UINT id, const std::string& text) {
        std::wstring wide = winui::Wide(text);
        MENUITEMINFOW item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | (type == MFT_STRING ? MIIM_STRING : 0u);
        item.fType = type;
        item.wID = id;
        item.dwItemData = kRecentItemTag;
        item.dwTypeData = wide.data();
        InsertMenuItemW(file, at++, TRUE, &item);
    };
    insert(MFT_SEPARATOR, 0, "");
    for (size_t i = 0; i < files.size() && i < kMaxRecentFiles; ++i) {
        insert(MFT_STRING, static_cast<UINT>(ID_FILE_RECENT_FIRST + i),
               RecentFileMenuText(i, files[i]));
    }
}

void FileOpening::OnDrop(HDROP drop) {
    const auto dragQueryFile =
        winui::SystemFunction<decltype(DragQueryFileW)>("shell32.dll", "DragQueryFileW");
    const auto dragFinish =
        winui::SystemFunction<decltype(DragFinish)>("shell32.dll", "DragFinish");
    if (!dragQueryFile || !dragFinish)
        return;
    const UINT count = dragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    std::wstring name;
    if (count > 0) {
        name.resize(dragQueryFile(drop, 0, nullptr, 0));
        dragQueryFile(drop, 0, name.data(), static_cast<UINT>(name.size() + 1));
    }
    dragFinish(drop);
    const fs::path first(name);
    if (count == 0 || !Open(first) || count == 1)
        return;
    const UINT others = count - 1;
    winui::ShowMessageBox(
        m_window,
        lang::Current().Count("msg.drop.ignored", others, {PathForMessage(first.filename())}),
        winui::AppName(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace velkin
