/*
 * Moves files to the recycle bin and opens folders through shell32 functions looked up by name, so
 * a function that cannot be found ends as an ordinary false result.
 */
#include "editor/ShellActions.h"

#include <windows.h>

#include <shellapi.h>

#include "lang/Texts.h"
#include "profile/PathText.h"
#include "winui/SystemLibrary.h"

namespace velkin {

namespace {

class WindowsShell final : public ShellActions {
public:
    bool Recycle(const std::filesystem::path& file, std::string* reason) override {
        const auto operation =
            winui::SystemFunction<decltype(SHFileOperationW)>("shell32.dll", "SHFileOperationW");
        // The list of files ends in two NULs; the shell takes no long form.
        std::wstring from = std::filesystem::absolute(file).wstring();
        from.append(2, L'\0');
        SHFILEOPSTRUCTW request = {};
        request.wFunc = FO_DELETE;
        request.pFrom = from.c_str();
        // FOF_ALLOWUNDO makes FO_DELETE recycle the file instead of erasing it; the other flags
        // keep the shell's own questions and error boxes away.
        request.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        const int result = operation ? operation(&request) : -1;
        // A result of 0 is not enough: an aborted operation can also return 0, and then the reason
        // carries that 0.
        if (result == 0 && !request.fAnyOperationsAborted)
            return true;
        if (reason)
            *reason = velkin::lang::Format("msg.recycle.failed",
                                           {velkin::PathForMessage(file), std::to_string(result)});
        return false;
    }

    bool OpenFolder(const std::filesystem::path& folder) override {
        const auto execute =
            winui::SystemFunction<decltype(ShellExecuteW)>("shell32.dll", "ShellExecuteW");
        // ShellExecuteW reports success as a value above 32, so 2, file not found, gives false.
        return execute && reinterpret_cast<INT_PTR>(execute(nullptr, L"open", folder.c_str(),
                                                            nullptr, nullptr, SW_SHOWNORMAL)) > 32;
    }
};

}  // namespace

ShellActions& SystemShell() {
    static WindowsShell shell;
    return shell;
}

}  // namespace velkin
