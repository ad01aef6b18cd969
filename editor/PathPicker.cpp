#include "editor/PathPicker.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include "profile/ProfileAccess.h"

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
        if (!GetOpenFileNameA(&ofn))
            return std::nullopt;
        return std::string(path);
    }

    std::optional<std::string> PickFolder(const std::string& title) override {
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

        BROWSEINFOA info = {};
        info.hwndOwner = nullptr;
        info.pidlRoot = nullptr;
        info.lpszTitle = title.c_str();
        info.ulFlags = 0;
        std::optional<std::string> result;
        if (LPITEMIDLIST items = SHBrowseForFolderA(&info)) {
            char path[MAX_PATH] = {};
            if (SHGetPathFromIDListA(items, path))
                result = std::string(path);
            IMalloc* shellAllocator = nullptr;
            if (SUCCEEDED(SHGetMalloc(&shellAllocator)) && shellAllocator) {
                shellAllocator->Free(items);
                shellAllocator->Release();
            }
        }

        if (SUCCEEDED(com))
            CoUninitialize();
        return result;
    }
};

}  // namespace

IPathPicker& SystemPathPicker() {
    static CSystemPathPicker picker;
    return picker;
}
