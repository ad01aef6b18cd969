// Comparing two realistic profiles of about 80 KB: every catalogue key, unknown
// keys and comment lines in between, one in seven values changed and some
// unknown keys only in one file. Also reading one file's keys alone, to tell
// the comparison's own share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player/ProfileComparison.h"
#include "player/ProfileKeys.h"

namespace {

namespace fs = std::filesystem;

struct Name {
    std::string section;
    std::string key;
};

// Every catalogue key, as the listing gives them for an empty file.
std::vector<Name> CatalogueNames() {
    const fs::path empty = fs::temp_directory_path() / "velkin_bench_comparison_empty.plr";
    std::ofstream(empty, std::ios::binary | std::ios::trunc);
    velkin::ProfileKeys keys;
    std::string reason;
    if (!velkin::ReadProfileKeys(empty.string(), keys, &reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        std::exit(1);
    }
    fs::remove(empty);
    std::vector<Name> names;
    for (const velkin::ProfileKey& key : keys.Catalogue()) {
        std::string name(key.key);
        while (!name.empty() && name.back() == '=')
            name.pop_back();  // the file spells "Net Data Rate Max=" without its '='
        names.push_back({std::string(key.section), name});
    }
    return names;
}

// A profile like the game writes: CRLF, Key="value" // comment, an unknown
// key after every second catalogue key and a comment line now and then.
// `variant` changes one value in seven and drops or renames some unknown keys.
std::string Profile(const std::vector<Name>& names, int variant) {
    std::string text = "// Player profile written by the game; edit with care\r\n";
    std::string section;
    const char* values[] = {"1", "0", "12.50000", "UserData\\Default\\car.veh", "Player"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].section != section) {
            section = names[i].section;
            text += (i ? "\r\n[" : "[") + section + "]\r\n";
        }
        std::string value = values[i % 5];
        if (variant && i % 7 == 0)
            value += "-changed";
        text += names[i].key + "=\"" + value + "\" // setting " + std::to_string(i) +
                ", as the game describes it\r\n";
        if (i % 2 == 0 && !(variant && i % 22 == 0)) {
            text += "Unknown Setting " + std::to_string(i) + (variant && i % 30 == 0 ? "b" : "") +
                    "=\"" + std::to_string(i * 7) + "\" // kept by the editor\r\n";
        }
        if (i % 25 == 0)
            text += "// --- group " + std::to_string(i / 25) + " ---\r\n";
    }
    return text;
}

struct Files {
    std::string a, b;
    std::size_t bytes;
};

// Written an hour back, as a profile the game left long ago.
const Files& TheFiles() {
    static const Files files = [] {
        const std::vector<Name> names = CatalogueNames();
        Files f{(fs::temp_directory_path() / "velkin_bench_compare_a.plr").string(),
                (fs::temp_directory_path() / "velkin_bench_compare_b.plr").string(), 0};
        for (const auto& [path, variant] : {std::pair{f.a, 0}, std::pair{f.b, 1}}) {
            const std::string text = Profile(names, variant);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
            f.bytes = text.size();
        }
        return f;
    }();
    return files;
}

void BM_CompareProfiles(benchmark::State& state) {
    const Files& files = TheFiles();
    std::vector<velkin::ComparisonRow> rows;
    for (auto _ : state) {
        if (!velkin::CompareProfiles(files.a, files.b, rows))
            state.SkipWithError("the profiles could not be read");
        benchmark::DoNotOptimize(rows.data());
    }
    std::size_t catalogueRows = 0;
    for (const auto& row : rows)
        catalogueRows += row.catalogue != nullptr;
    state.counters["file_bytes"] = static_cast<double>(files.bytes);
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["catalogue_rows"] = static_cast<double>(catalogueRows);
}
BENCHMARK(BM_CompareProfiles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One of the two reads the comparison makes.
void BM_ReadProfileKeys(benchmark::State& state) {
    const Files& files = TheFiles();
    std::size_t count = 0;
    for (auto _ : state) {
        velkin::ProfileKeys keys;
        if (!velkin::ReadProfileKeys(files.a, keys))
            state.SkipWithError("the profile could not be read");
        benchmark::DoNotOptimize(keys.All().data());
        count = keys.All().size();
    }
    state.counters["keys"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadProfileKeys)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
