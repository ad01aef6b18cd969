#include "editor/PathPicker.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "lang/Texts.h"
#include "winui/SystemLibrary.h"
#include "winui/WideText.h"

namespace velkin {

namespace {

class ShellPathPicker final : public PathPicker {
public:
    std::optional<std::filesystem::path> PickFile(HWND owner, const std::string& filter,
                                                  DWORD flags) override {
        // "Description|pattern" becomes the NUL-separated, doubly terminated list.
        std::wstring filters = winui::Wide(filter);
        for (wchar_t& c : filters) {
            if (c == L'|')
                c = L'\0';
        }
        // For "Profiles|*.plr", the first NUL ends *.plr and the second ends the list.
        filters.append(2, L'\0');

        // Room for the longest path the system takes.
        std::vector<wchar_t> path(32768, L'\0');
        OPENFILENAMEW ofn = {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = filters.c_str();
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = path.data();
        // Counted in characters, not bytes.
        ofn.nMaxFile = static_cast<DWORD>(path.size());
        ofn.Flags = flags;
        const auto getOpenFileName =
            winui::SystemFunction<decltype(GetOpenFileNameW)>("comdlg32.dll", "GetOpenFileNameW");
        // Cancel and failure look alike here: the call returns zero for both.
        if (!getOpenFileName || !getOpenFileName(&ofn))
            return std::nullopt;
        return std::filesystem::path(path.data());
    }

    std::optional<std::filesystem::path> PickFolder(const std::string& title) override {
        const auto coInitializeEx =
            winui::SystemFunction<decltype(CoInitializeEx)>("ole32.dll", "CoInitializeEx");
        const auto coUninitialize =
            winui::SystemFunction<decltype(CoUninitialize)>("ole32.dll", "CoUninitialize");
        const auto browseForFolder = winui::SystemFunction<decltype(SHBrowseForFolderW)>(
            "shell32.dll", "SHBrowseForFolderW");
        const auto pathFromIdList = winui::SystemFunction<decltype(SHGetPathFromIDListEx)>(
            "shell32.dll", "SHGetPathFromIDListEx");
        const auto getMalloc =
            winui::SystemFunction<decltype(SHGetMalloc)>("shell32.dll", "SHGetMalloc");
        // Checked before anything runs, so that COM is not started without the means to stop it,
        // nor an item list obtained without the means to free it.
        if (!coInitializeEx || !coUninitialize || !browseForFolder || !pathFromIdList || !getMalloc)
            return std::nullopt;
        const HRESULT com = coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

        const std::wstring wideTitle = winui::Wide(title);
        BROWSEINFOW info = {};
        info.hwndOwner = nullptr;
        info.pidlRoot = nullptr;
        info.lpszTitle = wideTitle.c_str();
        info.ulFlags = 0;
        std::optional<std::filesystem::path> result;
        if (LPITEMIDLIST items = browseForFolder(&info)) {
            std::vector<wchar_t> path(32768, L'\0');
            // A chosen item with no file system path leaves the result empty.
            if (pathFromIdList(items, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT))
                result = std::filesystem::path(path.data());
            IMalloc* shellAllocator = nullptr;
            if (SUCCEEDED(getMalloc(&shellAllocator)) && shellAllocator) {
                // The item list belongs to the caller and is freed with the shell's allocator,
                // whether or not it gave a path.
                shellAllocator->Free(items);
                shellAllocator->Release();
            }
        }

        // S_FALSE, for COM already started on this thread, counts as success and needs its
        // matching call too; a failed start must not be undone.
        if (SUCCEEDED(com))
            coUninitialize();
        return result;
    }
};

}  // namespace

std::string PlayerFileFilter() {
    return lang::Text("picker.player-files") + "|*.plr";
}

PathPicker& SystemPathPicker() {
    static ShellPathPicker picker;
    return picker;
}

}  // namespace velkin
