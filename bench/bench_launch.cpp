// Launch of the editor against an empty dialog from a resource, side by side
// in one run under the same Wine session: the time from CreateProcess until
// the program waits for input with its window shown (and, for the editor
// started on a file, its twelve sections listed). Between the two, the
// editor's own dialog and libraries shown by a program with none of the
// editor's code (see launch/EmptyDialog.cpp), now and with the libraries it
// linked before: the differences tell what each step of the start costs.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSectionList = 1006;  // the editor's section list
constexpr int kRounds = 25;

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
}

struct Variant {
    const char* name;
    std::string exe;
    std::string args;
    bool sectionsListed;  // wait for the twelve sections too
    std::string folder;   // the start folder
    std::vector<double> ms;
};

struct Found {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindWindowOf(HWND hwnd, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == found->process && IsWindowVisible(hwnd)) {
        found->window = hwnd;
        return FALSE;
    }
    return TRUE;
}

// One start: milliseconds to a shown window (0 when it never showed).
double LaunchOnce(const Variant& variant) {
    std::string command =
        "\"" + variant.exe + "\"" + (variant.args.empty() ? "" : " " + variant.args);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        variant.folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (%lu)\n", command.c_str(), GetLastError());
        return 0;
    }
    WaitForInputIdle(process.hProcess, 20000);
    Found found{process.dwProcessId, nullptr};
    double ms = 0;
    for (;;) {
        found.window = nullptr;
        EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&found));
        const bool ready = found.window && (!variant.sectionsListed ||
                                            SendMessageA(GetDlgItem(found.window, kSectionList),
                                                         LB_GETCOUNT, 0, 0) == 12);
        const auto now = std::chrono::steady_clock::now();
        ms = std::chrono::duration<double, std::milli>(now - start).count();
        if (ready || ms > 20000)
            break;
        Sleep(1);
    }
    if (found.window)
        PostMessageA(found.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms > 20000 ? 0 : ms;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_LaunchSideBySide(benchmark::State& state) {
    const std::string here = ProgramFolder();
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    // One start folder with nothing in it; one whose settings reopen the sample.
    const std::string plain = std::string(temp) + "velkin-launch-plain";
    const std::string reopen = std::string(temp) + "velkin-launch-reopen";
    CreateDirectoryA(plain.c_str(), nullptr);
    CreateDirectoryA(reopen.c_str(), nullptr);
    const std::string sample = reopen + "\\Player.plr";
    CopyFileA((here + "\\..\\..\\..\\samples\\Player.plr").c_str(), sample.c_str(), FALSE);
    const std::string settings = reopen + "\\QzEditor.qzd";
    WritePrivateProfileStringA("QzEdit Options", "Open last edit file at startup", "1",
                               settings.c_str());
    WritePrivateProfileStringA("QzEdit Options", "Last File", sample.c_str(), settings.c_str());
    const std::string velkin = here + "\\..\\editor\\velkin.exe";

    std::vector<Variant> variants = {
        {"empty", here + "\\launch\\launch_empty.exe", "", false, plain, {}},
        {"template", here + "\\launch\\launch_template.exe", "", false, plain, {}},
        {"template_before", here + "\\launch\\launch_template_before.exe", "", false, plain, {}},
        {"velkin_no_file", velkin, "", false, plain, {}},
        {"velkin_last_file", velkin, "", true, reopen, {}},
        {"velkin_argument", velkin, "\"" + sample + "\"", true, plain, {}},
    };
    for (auto _ : state) {
        for (Variant& v : variants)
            LaunchOnce(v);  // warm: the first start loads the libraries from disk
        for (int round = 0; round < kRounds; ++round) {
            for (Variant& v : variants)
                v.ms.push_back(LaunchOnce(v));
        }
    }
    for (const Variant& v : variants) {
        state.counters[std::string(v.name) + "_ms"] = Median(v.ms);
        std::printf("  %-16s median %6.1f ms, min %6.1f, max %6.1f (%d starts)\n", v.name,
                    Median(v.ms), *std::min_element(v.ms.begin(), v.ms.end()),
                    *std::max_element(v.ms.begin(), v.ms.end()), static_cast<int>(v.ms.size()));
    }
    state.counters["argument_x_empty"] = Median(variants.back().ms) / Median(variants[0].ms);
    state.counters["argument_x_template"] = Median(variants.back().ms) / Median(variants[1].ms);
    for (const std::string& file : {sample, settings, plain + "\\QzEditor.qzd"})
        DeleteFileA(file.c_str());
    RemoveDirectoryA(plain.c_str());
    RemoveDirectoryA(reopen.c_str());
}
BENCHMARK(BM_LaunchSideBySide)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
