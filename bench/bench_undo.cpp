// Undo and Redo of an import of 200 values through the editor's session:
// the sample profile, and a preset that sets 200 of its keys otherwise,
// staged as one step by Import Settings. Each iteration times one undo (or
// one redo); the other, which puts the step back for the next iteration, is
// not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "session/EditorSession.h"
#include "SamplePath.h"
#include "QuietHost.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kValues = 200;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample open in a session, with an import of 200 values staged.
class ImportedSample {
public:
    ImportedSample() : m_folder(fs::temp_directory_path() / "velkin-bench-undo") {
        fs::create_directories(m_folder);
        const std::string sample = ReadAll(SamplePath());
        const std::string plr = (m_folder / "Player.plr").string();
        std::ofstream(plr, std::ios::binary) << sample;
        // Every quoted value of the preset starts with a 9: each key differs.
        std::string preset;
        std::istringstream lines(sample);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t quote = line.find("=\"");
            if (quote != std::string::npos && line.front() != '[')
                line.insert(quote + 2, "9");
            preset += line + "\n";
        }
        const std::string presetPath = (m_folder / "preset.plr").string();
        std::ofstream(presetPath, std::ios::binary) << preset;

        m_session = std::make_unique<velkin::EditorSession>(
            velkin::EditorSession::Setup{(m_folder / "QzEditor.qzd").string(),
                                         [] { return std::string(); },
                                         [] { return velkin::LocalTime{}; },
                                         {},
                                         {}},
            m_host);
        m_session->Load(plr);
        std::vector<velkin::ComparisonRow> rows;
        if (!m_session->ImportRows(presetPath, rows, nullptr) || rows.size() < kValues)
            return;
        rows.resize(kValues);
        if (m_session->StageImport(rows).empty())
            m_imported = m_session->UnsavedCount() == kValues;
    }
    ~ImportedSample() {
        m_session.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    bool Ready() const { return m_imported; }
    velkin::EditorSession& Session() { return *m_session; }

private:
    fs::path m_folder;
    QuietHost m_host;
    std::unique_ptr<velkin::EditorSession> m_session;
    bool m_imported = false;
};

void BM_UndoImport200(benchmark::State& state) {
    ImportedSample sample;
    if (!sample.Ready()) {
        state.SkipWithError("the import of 200 values was not staged");
        return;
    }
    velkin::EditorSession& session = sample.Session();
    std::size_t left = 0;
    for (auto _ : state) {
        session.Undo();
        state.PauseTiming();
        left = session.UnsavedCount();
        session.Redo();
        state.ResumeTiming();
    }
    // 0: each undo took all 200 back.
    state.counters["unsaved_after_undo"] = static_cast<double>(left);
}
BENCHMARK(BM_UndoImport200)->Unit(benchmark::kMillisecond);

void BM_RedoImport200(benchmark::State& state) {
    ImportedSample sample;
    if (!sample.Ready()) {
        state.SkipWithError("the import of 200 values was not staged");
        return;
    }
    velkin::EditorSession& session = sample.Session();
    session.Undo();
    std::size_t staged = 0;
    for (auto _ : state) {
        session.Redo();
        state.PauseTiming();
        staged = session.UnsavedCount();
        session.Undo();
        state.ResumeTiming();
    }
    // 200: each redo staged them all again.
    state.counters["unsaved_after_redo"] = static_cast<double>(staged);
}
BENCHMARK(BM_RedoImport200)->Unit(benchmark::kMillisecond);

}  // namespace
