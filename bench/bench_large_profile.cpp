// Opening a large profile: the sample's keys, then 10,000 keys in one section
// the catalogue lacks and as many more across other such sections, 20,000
// keys in all. The first open of a file (parsed from its bytes) and an open
// of one already parsed, natively and under Wine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LargeProfile.h"
#include "SamplePath.h"
#include "player/PlrFile.h"

namespace {

constexpr int kCopies = 30;  // one per first open

// The copies, in a folder of the run's own, removed when the program ends.
struct Copies {
    std::filesystem::path folder;
    Copies() {
        folder = std::filesystem::temp_directory_path() /
                 ("velkin-bench-large-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder);
        const std::string bytes = LargeProfile();
        for (int i = 0; i < kCopies; ++i)
            std::ofstream(folder / ("large" + std::to_string(i) + ".plr"), std::ios::binary) << bytes;
    }
    ~Copies() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

std::filesystem::path Folder() {
    static const Copies copies;
    return copies.folder;
}

std::string Copy(int i) {
    return (Folder() / ("large" + std::to_string(i) + ".plr")).string();
}

int KeyCount(CZr_PlrFile& file) {
    int keys = 0;
    for (std::int32_t s = 0; s < file.SectionCount(); ++s)
        keys += file.HighestKeyIndex(s) + 1;
    return keys;
}

// Each iteration opens a copy no open has parsed yet.
void BM_FirstOpenOfALargeProfile(benchmark::State& state) {
    int copy = 0, keys = 0, sections = 0;
    for (auto _ : state) {
        CZr_PlrFile file(std::filesystem::path(Copy(copy++ % kCopies)));
        benchmark::DoNotOptimize(file.FirstSectionName());
        state.PauseTiming();
        keys = KeyCount(file);
        sections = file.SectionCount();
        state.ResumeTiming();
    }
    state.counters["keys"] = keys;  // the catalogue's (those the file lacks too), then the others
    state.counters["sections"] = sections;
}
BENCHMARK(BM_FirstOpenOfALargeProfile)->Unit(benchmark::kMillisecond)->Iterations(kCopies);

// The same file again: its parse is kept.
void BM_OpenOfALargeProfileParsedBefore(benchmark::State& state) {
    const std::filesystem::path path(Copy(0));
    { CZr_PlrFile warm(path); }
    for (auto _ : state) {
        CZr_PlrFile file(path);
        benchmark::DoNotOptimize(file.FirstSectionName());
    }
}
BENCHMARK(BM_OpenOfALargeProfileParsedBefore)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The sample, 816 key lines and no other key, for comparison.
void BM_OpenOfTheSampleParsedBefore(benchmark::State& state) {
    const std::filesystem::path path(SamplePath());
    { CZr_PlrFile warm(path); }
    for (auto _ : state) {
        CZr_PlrFile file(path);
        benchmark::DoNotOptimize(file.FirstSectionName());
    }
}
BENCHMARK(BM_OpenOfTheSampleParsedBefore)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Every row's entry, as a list of the big section draws them all.
void BM_EveryEntryOfTheLargeSection(benchmark::State& state) {
    CZr_PlrFile file(std::filesystem::path(Copy(0)));
    std::int32_t big = 0;
    for (std::int32_t s = 0; s < file.SectionCount(); ++s) {
        if (file.HighestKeyIndex(s) + 1 == kOneSection)
            big = s;
    }
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    for (auto _ : state) {
        for (std::int32_t k = 0; k <= file.HighestKeyIndex(big); ++k)
            benchmark::DoNotOptimize(file.GetEntryCopy(big, k, entry));
    }
    state.counters["rows"] = file.HighestKeyIndex(big) + 1;
}
BENCHMARK(BM_EveryEntryOfTheLargeSection)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
