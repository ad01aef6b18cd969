#pragma once
// Starts a program as a user's shell would and collects what it leaves: its
// exit code and everything it wrote to standard output and standard error.
#include <filesystem>
#include <string>
#include <vector>

struct ProgramResult {
    int code = -1;  // -1 when it did not end by itself
    std::string out;
    std::string err;
};

// Runs program with the arguments (each passed as one argument, quoting done
// here; UTF-8 text, natively passed as its bytes), no standard input, and its
// two outputs caught in files of the folder. On Windows the text-mode line
// ends CRLF come back as LF.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder);

// velkin-cli as built. The cross build names it by its Unix path, which Wine
// shows as drive Z:.
std::string VelkinCliPath();
