#include "editor/PathPicker.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include "profile/ProfileAccess.h"
#include "winui/SystemLibrary.h"

namespace {

class CSystemPathPicker final : public IPathPicker {
public:
    std::optional<std::string> PickFile(HWND owner, const std::string& filter,
                                        DWORD flags) override {
        // "Description|pattern" becomes the NUL-separated, doubly terminated list.
        std::string filters = filter;
        for (char& c : filters) {
            if (c == '|')
                c = '\0';
        }
        filters.append(2, '\0');

        char path[velkin::kProfileBufferSize] = {};
        OPENFILENAMEA ofn = {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = filters.c_str();
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = path;
        ofn.nMaxFile = sizeof path;
        ofn.Flags = flags;
        const auto getOpenFileName =
            winui::SystemFunction<decltype(GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
        if (!getOpenFileName || !getOpenFileName(&ofn))
            return std::nullopt;
        return std::string(path);
    }

    std::optional<std::string> PickFolder(const std::string& title) override {
        const auto coInitializeEx =
            winui::SystemFunction<decltype(CoInitializeEx)>("ole32.dll", "CoInitializeEx");
        const auto coUninitialize =
            winui::SystemFunction<decltype(CoUninitialize)>("ole32.dll", "CoUninitialize");
        const auto browseForFolder = winui::SystemFunction<decltype(SHBrowseForFolderA)>(
            "shell32.dll", "SHBrowseForFolderA");
        const auto pathFromIdList = winui::SystemFunction<decltype(SHGetPathFromIDListA)>(
            "shell32.dll", "SHGetPathFromIDListA");
        const auto getMalloc =
            winui::SystemFunction<decltype(SHGetMalloc)>("shell32.dll", "SHGetMalloc");
        if (!coInitializeEx || !coUninitialize || !browseForFolder || !pathFromIdList || !getMalloc)
            return std::nullopt;
        const HRESULT com = coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

        BROWSEINFOA info = {};
        info.hwndOwner = nullptr;
        info.pidlRoot = nullptr;
        info.lpszTitle = title.c_str();
        info.ulFlags = 0;
        std::optional<std::string> result;
        if (LPITEMIDLIST items = browseForFolder(&info)) {
            char path[MAX_PATH] = {};
            if (pathFromIdList(items, path))
                result = std::string(path);
            IMalloc* shellAllocator = nullptr;
            if (SUCCEEDED(getMalloc(&shellAllocator)) && shellAllocator) {
                shellAllocator->Free(items);
                shellAllocator->Release();
            }
        }

        if (SUCCEEDED(com))
            coUninitialize();
        return result;
    }
};

}  // namespace

IPathPicker& SystemPathPicker() {
    static CSystemPathPicker picker;
    return picker;
}
