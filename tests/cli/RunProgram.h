#pragma once
// Starts a program as a user's shell would and collects what it leaves: its
// exit code and everything it wrote to standard output and standard error.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramResult {
    int code = -1;  // -1 when it did not end by itself
    std::string out;
    std::string err;
};

// Variables of the program's environment that differ from the test's own:
// each set to its value, or removed when it has none.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The tool speaks English whatever the machine's locale: natively it reads
// LC_ALL first, and C.UTF-8 is English. (On Windows it follows the display
// language, which the test's CMakeLists pins for the whole run.)
inline const EnvironmentChanges kEnglishLocale = {{"LC_ALL", "C.UTF-8"}};

// Runs program with the arguments (each passed as one argument, quoting done
// here; UTF-8 text, natively passed as its bytes), no standard input, and its
// two outputs caught in files of the folder. On Windows the text-mode line
// ends CRLF come back as LF.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder,
                         const EnvironmentChanges& environment = kEnglishLocale);

// velkin-cli as built. The cross build names it by its Unix path, which Wine
// shows as drive Z:.
std::string VelkinCliPath();
