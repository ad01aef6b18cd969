// Applying a preset of the whole profile through the editor's session: the
// sample profile, and a preset holding every one of its keys with another
// value (each quoted value starts with a 9), machine keys and programs taken.
// Each iteration times one application (the preset and the profile read, the
// values compared, all of them staged as one undo step); the undo that puts
// the profile back for the next iteration is not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "SamplePath.h"
#include "session/EditorSession.h"
#include "QuietHost.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ApplyWholeProfilePreset(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "velkin-bench-presets";
    fs::create_directories(folder / "presets");
    const std::string sample = ReadAll(SamplePath());
    const std::string plr = (folder / "Player.plr").string();
    std::ofstream(plr, std::ios::binary) << sample;
    std::string preset = "// Velkin preset: whole\r\n";
    std::istringstream lines(sample);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t quote = line.find("=\"");
        if (quote != std::string::npos && line.front() != '[')
            line.insert(quote + 2, "9");
        if (line.rfind("//", 0) != 0)
            preset += line + "\n";
    }
    std::ofstream((folder / "presets" / "whole.plr").string(), std::ios::binary) << preset;

    QuietHost host;
    {
        velkin::EditorSession session(
            velkin::EditorSession::Setup{(folder / "QzEditor.qzd").string(),
                                         [] { return fs::path(); },
                                         [] { return velkin::LocalTime{}; },
                                         {},
                                         {}},
            host);
        session.Load(plr);
        const auto yes = [](const std::string&) { return true; };
        std::size_t changed = 0;
        for (auto _ : state) {
            changed = session.ApplyPreset("whole", yes).changed;
            state.PauseTiming();
            session.Undo();
            state.ResumeTiming();
        }
        // About 820: every key of the sample staged in one step.
        state.counters["values_staged"] = static_cast<double>(changed);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_ApplyWholeProfilePreset)->Unit(benchmark::kMillisecond);

}  // namespace
