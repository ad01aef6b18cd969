// What the texts in other languages cost: the start of a program that shows
// one text (a table read on demand), a counted phrase, and the Language
// drop-down's names.
#include <benchmark/benchmark.h>

#include "lang/Choose.h"
#include "lang/Texts.h"

namespace {

// A fresh Texts and the first German text: what a start in German pays.
void BM_FirstTextOfALanguage(benchmark::State& state) {
    for (auto _ : state) {
        velkin::lang::Texts texts;
        texts.Choose("de");
        benchmark::DoNotOptimize(texts.Text("menu.file").size());
    }
}
BENCHMARK(BM_FirstTextOfALanguage);

// A fresh Texts and no text at all: what a run of the tool that prints no
// message pays.
void BM_NoText(benchmark::State& state) {
    for (auto _ : state) {
        velkin::lang::Texts texts;
        benchmark::DoNotOptimize(texts.Chosen().size());
    }
}
BENCHMARK(BM_NoText);

// A Russian count, its table already read: plural form, grouping, placing.
void BM_CountedPhrase(benchmark::State& state) {
    velkin::lang::Texts texts;
    texts.Choose("ru");
    std::uint64_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(texts.Count("status.unsaved", ++count).size());
}
BENCHMARK(BM_CountedPhrase);

// The Options dialog's Language drop-down, from a fresh Texts.
void BM_LanguageChoices(benchmark::State& state) {
    for (auto _ : state) {
        velkin::lang::Texts texts;
        benchmark::DoNotOptimize(velkin::lang::LanguageChoices(texts).size());
    }
}
BENCHMARK(BM_LanguageChoices);

}  // namespace
