// Finding keys by typed words in the sample profile (816 keys): one search
// over the index, the index alone, and both together, which is what the
// editor does for each letter typed in its search field.
#include <benchmark/benchmark.h>

#include <string>

#include "player/KeySearch.h"
#include "player/PlrFile.h"
#include "SamplePath.h"

namespace {

CZr_PlrFile& Sample() {
    static CZr_PlrFile file(SamplePath().c_str());
    return file;
}

// Three words each: a key name (one hit), words most keys hold (the limit
// is reached), and words no key holds all of (every key is looked at).
constexpr const char* kQueries[] = {"steering help functionality", "on e r", "controls axis zzqx"};
constexpr const char* kQueryNames[] = {"name", "common", "none"};

void BM_Find(benchmark::State& state) {
    velkin::KeySearch search;
    search.Index(Sample());
    const char* query = kQueries[state.range(0)];
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto found = search.Find(query);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["keys"] = static_cast<double>(search.KeyCount());
    state.counters["hits"] = static_cast<double>(hits);
    state.SetLabel(kQueryNames[state.range(0)]);
}
BENCHMARK(BM_Find)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Index(benchmark::State& state) {
    velkin::KeySearch search;
    for (auto _ : state) {
        search.Index(Sample());
        benchmark::DoNotOptimize(search.KeyCount());
    }
    state.counters["keys"] = static_cast<double>(search.KeyCount());
}
BENCHMARK(BM_Index)->Unit(benchmark::kMicrosecond);

void BM_IndexAndFind(benchmark::State& state) {
    velkin::KeySearch search;
    const char* query = kQueries[state.range(0)];
    for (auto _ : state) {
        search.Index(Sample());
        const auto found = search.Find(query);
        benchmark::DoNotOptimize(found.data());
    }
    state.SetLabel(kQueryNames[state.range(0)]);
}
BENCHMARK(BM_IndexAndFind)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
