#pragma once
// What the editor asks of the shell, behind one small interface so that
// tests can script it: a file moved to the recycle bin, a folder opened in
// the file manager. The system one uses the shell's own calls.
#include <filesystem>
#include <string>

namespace velkin {

class ShellActions {
public:
    virtual ~ShellActions() = default;
    // Moves the file to the recycle bin, asking nothing. False, with a
    // reason, when it is still there.
    virtual bool Recycle(const std::filesystem::path& file, std::string* reason) = 0;
    // Shows the folder in the file manager. False when the shell refused.
    virtual bool OpenFolder(const std::filesystem::path& folder) = 0;
};

ShellActions& SystemShell();

}  // namespace velkin
