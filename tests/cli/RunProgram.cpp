/*
 * Starts a program with its input empty and its two outputs sent to files, waits for it to end,
 * and hands back its exit code with what it wrote. On Windows the arguments are quoted into one
 * command line and the environment into one block for CreateProcessW; elsewhere both go to
 * posix_spawn as arrays. The output files are read only after the program has ended and are then
 * removed. Their names come from a counter shared by all runs of the process and kept without a
 * lock, so runs are made one at a time.
 */
#include "RunProgram.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>

#include "profile/Utf.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
// POSIX leaves it to the program to declare this variable.
extern char** environ;
#endif

namespace {

// A file that can't be opened reads as empty text. On Windows each CRLF becomes LF, so that tests
// expect the same text on every system; a CR with no LF after it is kept, so "a\r\nb\rc" gives
// "a\nb\rc".
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
#ifdef _WIN32
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    }
    text = std::move(lf);
#endif
    return text;
}

#ifdef _WIN32
// One argument as the C runtime's command-line parser reads it back.
std::string Quoted(const std::string& arg) {
    // An empty argument must be quoted too, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos)
        return arg;
    std::string quoted = "\"";
    // Backslashes are held back until it's known what follows, as they are special only before a
    // quote.
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, each is doubled and one more escapes the quote itself: one backslash and
        // a quote become three backslashes and a quote. Before other characters they go out as
        // they came.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// The security attributes let a child process inherit the handle. It is INVALID_HANDLE_VALUE if
// the file can't be opened, and the caller closes it otherwise.
HANDLE Inheritable(const std::filesystem::path& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.wstring().c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

#ifdef _WIN32
// The test's environment block with the changes made, as CreateProcessW
// takes it (names compared as Windows does, case aside).
std::wstring EnvironmentBlock(const EnvironmentChanges& changes) {
    // The equals sign must come right after the name, so a change to PATH leaves PATHEXT alone.
    const auto sameName = [](const std::wstring& entry, const std::wstring& name) {
        return entry.size() > name.size() && entry[name.size()] == L'=' &&
               _wcsnicmp(entry.c_str(), name.c_str(), name.size()) == 0;
    };
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    // The strings lie one after another, each ended by a zero, and an empty one ends the list.
    for (const wchar_t* entry = strings; entry && *entry; entry += wcslen(entry) + 1) {
        const std::wstring text = entry;
        if (std::none_of(changes.begin(), changes.end(), [&](const auto& change) {
                return sameName(text, velkin::Wide(change.first));
            }))
            block.append(text).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
    // A change without a value only removes: the old entry was dropped above and no new one is
    // added.
    for (const auto& [name, value] : changes)
        if (value)
            block.append(velkin::Wide(name + "=" + *value)).push_back(L'\0');
    // A second zero marks the end of the block.
    block.push_back(L'\0');
    return block;
}
#else
// The test's environment with the changes made.
std::vector<std::string> Environment(const EnvironmentChanges& changes) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Here case counts, and the equals sign in the prefix keeps a longer name from matching.
        if (std::none_of(changes.begin(), changes.end(), [&](const auto& change) {
                return text.rfind(change.first + "=", 0) == 0;
            }))
            variables.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value)
            variables.push_back(name + "=" + *value);
    return variables;
}
#endif

}  // namespace

// folder only receives the output files and must exist; the program runs in the test's own working
// directory, so relative paths in args start there. There's no time limit: a program that never
// ends holds the test.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder,
                         const EnvironmentChanges& environment) {
    // Files of their own for each run: under Wine a program that has ended
    // may still hold its output files for a moment, and a new run that
    // opened the same names would start without them.
    static int runs = 0;
    const std::string run = std::to_string(++runs);
    const std::filesystem::path outPath = folder / ("stdout-" + run + ".txt"),
                                errPath = folder / ("stderr-" + run + ".txt");
    ProgramResult result;
#ifdef _WIN32
    std::string commandLine = Quoted(program);
    for (const std::string& arg : args) {
        commandLine += ' ';
        commandLine += Quoted(arg);
    }
    // The arguments are UTF-8: the program gets them as the wide command
    // line a user's shell gives, any character included.
    std::wstring wide = velkin::Wide(commandLine);
    // Kept in a variable, as is the command line, because CreateProcessW takes a pointer into
    // each, and it may write to the command line.
    std::wstring variables = EnvironmentBlock(environment);
    PROCESS_INFORMATION process{};
    bool started = false;
    // Under Wine on a loaded machine a start can fail for a moment: a few
    // tries, and a start that never came is said as such.
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        HANDLE in = Inheritable("NUL", false), out = Inheritable(outPath, true),
               err = Inheritable(errPath, true);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        const bool opened = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
                            err != INVALID_HANDLE_VALUE;
        started = opened && CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE,
                                           CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                                           variables.data(), nullptr, &startup, &process);
        // Read before the handles are closed, since closing them may change the last error.
        const DWORD why = GetLastError();
        // The program has inherited its own copies, so these are closed whether or not it started.
        for (HANDLE handle : {in, out, err}) {
            if (handle != INVALID_HANDLE_VALUE)
                CloseHandle(handle);
        }
        if (!started) {
            result.err = std::string(opened ? "the program could not be started"
                                            : "its standard handles could not be opened") +
                         " (error " + std::to_string(why) + ")";
            // Waits 100, 200, 400, 800 and 1600 ms after the successive failures.
            Sleep(100u << attempt);
        }
    }
    if (!started)
        return result;
    // An earlier failed try may have left its message here.
    result.err.clear();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code))
        result.code = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // The pointers lead into the strings of argv, which must not grow or go away before the spawn;
    // the same holds for variables below.
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    std::vector<std::string> variables = Environment(environment);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, pointers.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Nothing was started, so there is no process to wait for and no output to read.
    if (spawned != 0)
        return result;
    int status = 0;
    // A program ended by a signal has no exit code, so result.code stays as it was.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.code = WEXITSTATUS(status);
#endif
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    std::error_code ignored;  // one still held stays: its name is the run's own
    std::filesystem::remove(outPath, ignored);
    std::filesystem::remove(errPath, ignored);
    return result;
}

std::string VelkinCliPath() {
    std::string path = VELKIN_CLI_PROGRAM;
#ifdef _WIN32
    // A path from the root of a Unix system means the Windows program runs under Wine, which has
    // that root as drive Z: /build/cli.exe becomes Z:\build\cli.exe.
    if (!path.empty() && path.front() == '/') {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        path = "Z:" + path;
    }
#endif
    return path;
}
