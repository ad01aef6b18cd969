/*
 * Declares what a benchmark is written against and keeps the loop itself inline. BENCHMARK creates
 * a Benchmark and registers it before main starts; its setters return the same object, so settings
 * can be chained. RunSpecifiedBenchmarks later hands the function a State, which is at once the
 * range the loop walks and the stopwatch around it. Counters, label and item count set on that
 * State are read after the function returns.
 */
#pragma once
// A small implementation of the part of Google Benchmark's interface that our
// benchmarks use, for the cross build, which has no Google Benchmark for
// Windows. Same names and meanings; the console output follows the same layout
// (name, wall time, CPU time, iterations, counters).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

class Counter {
public:
    // Bits that can be combined: 3 is a rate averaged over the iterations. They take effect when
    // the run is measured; reading the counter gives the raw value.
    enum Flags { kDefaults = 0, kIsRate = 1, kAvgIterations = 2, kAvgIterationsRate = 3 };
    Counter(double v = 0.0, Flags f = kDefaults) : value(v), flags(f) {}
    operator double() const { return value; }
    Counter& operator=(double v) {
        value = v;
        return *this;
    }
    double value;
    Flags flags;
};

class State {
public:
    struct StateIterator {
        State* state;
        std::int64_t left;
        // Ignores its operand and looks only at the iterations left. The comparison that finds
        // none left also stops the clock, so code after the loop is not timed.
        bool operator!=(const StateIterator&) const {
            if (left > 0) return true;
            state->FinishKeepRunning();
            return false;
        }
        void operator++() { --left; }
        // The mark keeps compilers from warning about the unused variable in "for (auto _ :
        // state)".
        struct [[maybe_unused]] Value {};
        Value operator*() const { return Value(); }
    };
    StateIterator begin();
    StateIterator end() { return {this, 0}; }
    bool KeepRunning();

    void PauseTiming();
    void ResumeTiming();
    void SetLabel(const std::string& label) { label_ = label; }
    void SetItemsProcessed(std::int64_t n) { items_ = n; }
    void SetBytesProcessed(std::int64_t n) { bytes_ = n; }
    void SkipWithError(const char* message);
    std::int64_t iterations() const { return max_iterations; }
    // An argument that was not given reads as 0.
    std::int64_t range(std::size_t i = 0) const { return i < args_.size() ? args_[i] : 0; }
    bool error_occurred() const { return !error_.empty(); }

    std::map<std::string, Counter> counters;
    const std::int64_t max_iterations;

private:
    // The constructor is private, so the runner alone creates States.
    friend struct Runner;
    State(std::int64_t iterations, std::vector<std::int64_t> args);
    void StartKeepRunning();
    void FinishKeepRunning();

    std::vector<std::int64_t> args_;
    std::string label_;
    std::string error_;
    std::int64_t items_ = 0;
    std::int64_t bytes_ = 0;
    std::int64_t keep_running_left_ = -1;
    bool running_ = false;
    double wall_ = 0.0;
    double cpu_ = 0.0;
    std::chrono::steady_clock::time_point wall_start_;
    double cpu_start_ = 0.0;
};

namespace internal {
class Benchmark {
public:
    Benchmark(std::string name, std::function<void(State&)> fn);
    Benchmark* Unit(TimeUnit unit);
    Benchmark* Iterations(std::int64_t n);
    Benchmark* MinTime(double seconds);
    Benchmark* Arg(std::int64_t a);
    Benchmark* Repetitions(int n);
    // Changes nothing: the runner already judges the length of a batch by wall time.
    Benchmark* UseRealTime() { return this; }

    std::string name;
    std::function<void(State&)> fn;
    TimeUnit unit = kNanosecond;
    // Zero lets the runner find the count; a positive number fixes it, and min_time is then not
    // consulted.
    std::int64_t iterations = 0;
    double min_time = 0.5;
    int repetitions = 1;
    std::vector<std::int64_t> args;  // one run per argument, as Arg() gives them
};
Benchmark* RegisterBenchmarkInternal(Benchmark* b);
}  // namespace internal

internal::Benchmark* RegisterBenchmark(const char* name, std::function<void(State&)> fn);

void Initialize(int* argc, char** argv);
std::size_t RunSpecifiedBenchmarks();
void Shutdown();

// Opaque to the optimiser: defined in another unit.
void UseCharPointer(char const volatile* p);
// Handing out the address makes the compiler compute the value and put it in memory, so the
// measured work is not removed. The fence limits reordering by the compiler and emits no
// instruction.
template <class T>
inline void DoNotOptimize(T const& value) {
    UseCharPointer(&reinterpret_cast<char const volatile&>(value));
    std::atomic_signal_fence(std::memory_order_acq_rel);
}
inline void ClobberMemory() { std::atomic_signal_fence(std::memory_order_acq_rel); }

}  // namespace benchmark

#define BENCHMARK_PRIVATE_CONCAT2(a, b) a##b
// The extra step lets __LINE__ expand before ## joins it; joined directly, every variable would be
// called bench___LINE__.
#define BENCHMARK_PRIVATE_CONCAT(a, b) BENCHMARK_PRIVATE_CONCAT2(a, b)
#define BENCHMARK(fn)                                                                  \
    static ::benchmark::internal::Benchmark* BENCHMARK_PRIVATE_CONCAT(bench_, __LINE__) = \
        ::benchmark::internal::RegisterBenchmarkInternal(                              \
            new ::benchmark::internal::Benchmark(#fn, fn))
#define BENCHMARK_MAIN()                            \
    int main(int argc, char** argv) {               \
        ::benchmark::Initialize(&argc, argv);       \
        ::benchmark::RunSpecifiedBenchmarks();      \
        ::benchmark::Shutdown();                    \
        return 0;                                   \
    }
