// Runner of the benchmark shim: picks an iteration count the way Google
// Benchmark does (grow until a batch lasts the minimum time), then prints one
// row per benchmark run, and for repeated runs their mean and median.
#include "benchmark/benchmark.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <regex>

namespace benchmark {

void UseCharPointer(char const volatile*) {}

namespace {

// CPU time of the calling thread alone, so work a benchmark hands to other threads is not counted.
// FILETIME holds 100 ns units split over two 32-bit halves; they are joined and multiplied by
// 1e-7, so 20,000,000 units give 2.0 s. A failed query reads as 0.0.
double CpuSeconds() {
    FILETIME creation, exit, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user)) return 0.0;
    auto value = [](const FILETIME& t) {
        return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) *
               1e-7;
    };
    return value(kernel) + value(user);
}

// Built on the first call, because BENCHMARK lines in other units register during static
// initialisation, whose order between units is not fixed. The registry owns its entries.
std::vector<std::unique_ptr<internal::Benchmark>>& Registry() {
    static std::vector<std::unique_ptr<internal::Benchmark>> registry;
    return registry;
}

// Used as a regular expression searched for within the run's name; "." accepts every name that has
// a character in it.
std::string g_filter = ".";

const char* UnitName(TimeUnit unit) {
    switch (unit) {
        case kSecond: return "s";
        case kMillisecond: return "ms";
        case kMicrosecond: return "us";
        default: return "ns";
    }
}

double UnitScale(TimeUnit unit) {
    switch (unit) {
        case kSecond: return 1.0;
        case kMillisecond: return 1e3;
        case kMicrosecond: return 1e6;
        default: return 1e9;
    }
}

// Divides by 1000 until the magnitude is below 1000 or the suffixes run out, then prints four
// significant digits: 1234567 passes through 1234.567 to 1.234567 and gives "1.235M". The sign is
// kept because only the copy in a is made positive.
std::string Human(double v) {
    const char* suffix[] = {"", "k", "M", "G", "T"};
    int i = 0;
    double a = v < 0 ? -v : v;
    while (a >= 1000.0 && i < 4) {
        a /= 1000.0;
        v /= 1000.0;
        ++i;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4g%s", v, suffix[i]);
    return buf;
}

}  // namespace

State::State(std::int64_t iterations, std::vector<std::int64_t> args)
    : max_iterations(iterations), args_(std::move(args)) {}

// The clock starts here, so whatever the benchmark does before its range-for loop is left out of
// the figures.
State::StateIterator State::begin() {
    StartKeepRunning();
    return {this, max_iterations};
}

// A count of -1 means the loop has not begun: the first call starts the clock and loads the count.
// With max_iterations 3 it returns true three times, and the fourth call stops the clock and
// returns false.
bool State::KeepRunning() {
    if (keep_running_left_ < 0) {
        StartKeepRunning();
        keep_running_left_ = max_iterations;
    }
    if (keep_running_left_ > 0) {
        --keep_running_left_;
        return true;
    }
    FinishKeepRunning();
    return false;
}

void State::StartKeepRunning() { ResumeTiming(); }

// May run twice for one State, at the end of the loop and again from the runner, which covers a
// benchmark that left its loop early; the second call finds the clock stopped and adds nothing.
void State::FinishKeepRunning() {
    if (running_) PauseTiming();
}

// Adds the stretch since the last resume to both totals. A second pause in a row returns at once,
// or the same stretch would be added twice.
void State::PauseTiming() {
    if (!running_) return;
    wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
    cpu_ += CpuSeconds() - cpu_start_;
    running_ = false;
}

// Ignored while the clock runs, since resetting the start marks would lose the time since the last
// resume.
void State::ResumeTiming() {
    if (running_) return;
    wall_start_ = std::chrono::steady_clock::now();
    cpu_start_ = CpuSeconds();
    running_ = true;
}

// Only records the message; the loop goes on unless the benchmark leaves it, and the runner looks
// at the error after the function returns.
void State::SkipWithError(const char* message) { error_ = message ? message : "error"; }

namespace internal {

Benchmark::Benchmark(std::string n, std::function<void(State&)> f)
    : name(std::move(n)), fn(std::move(f)) {}
Benchmark* Benchmark::Unit(TimeUnit u) {
    unit = u;
    return this;
}
Benchmark* Benchmark::Iterations(std::int64_t n) {
    iterations = n;
    return this;
}
Benchmark* Benchmark::MinTime(double seconds) {
    min_time = seconds;
    return this;
}
Benchmark* Benchmark::Arg(std::int64_t a) {
    args.push_back(a);
    return this;
}
Benchmark* Benchmark::Repetitions(int n) {
    repetitions = n;
    return this;
}
// Takes ownership, so b must come from new and must not be deleted by the caller. The pointer
// returned stays valid when the registry grows, because the vector moves its unique_ptrs and not
// the objects.
Benchmark* RegisterBenchmarkInternal(Benchmark* b) {
    Registry().emplace_back(b);
    return b;
}

}  // namespace internal

// Call it before RunSpecifiedBenchmarks, whose loop walks the registry and would not survive its
// growing.
internal::Benchmark* RegisterBenchmark(const char* name, std::function<void(State&)> fn) {
    return internal::RegisterBenchmarkInternal(new internal::Benchmark(name, std::move(fn)));
}

struct Runner {
    // One run's figures: times per iteration in the benchmark's unit, the
    // counters as printed.
    struct Row {
        double wall;
        double cpu;
        std::int64_t iterations;
        std::map<std::string, double> counters;
        std::string suffix;  // items per second and label, as printed
    };

    // Each repetition searches for its iteration count afresh, and each attempt gets a new State,
    // so a batch that was too short leaves nothing in the figures. The benchmark function, with
    // its setup, therefore runs several times. An error ends all repetitions, and no mean or
    // median follows.
    static void Run(const internal::Benchmark& b, const std::string& name, std::vector<std::int64_t> args) {
        std::vector<Row> rows;
        for (int rep = 0; rep < b.repetitions; ++rep) {
            std::int64_t iterations = b.iterations > 0 ? b.iterations : 1;
            for (;;) {
                State state(iterations, args);
                b.fn(state);
                state.FinishKeepRunning();
                const bool fixed = b.iterations > 0;
                if (!state.error_.empty()) {
                    std::printf("%-40s ERROR OCCURRED: '%s'\n", name.c_str(), state.error_.c_str());
                    return;
                }
                // A fixed count is accepted after one batch however short it was; the limit of
                // 1000000000 ends the growth for bodies too quick to reach the minimum time.
                if (fixed || state.wall_ >= b.min_time || iterations >= 1000000000) {
                    rows.push_back(Measure(b, state));
                    Print(b, name, rows.back());
                    break;
                }
                // Aims 40% past the minimum time so that the next batch is likely to be long
                // enough. With a minimum of 0.5 s, 100 iterations in 0.175 s give a factor of 4
                // and a next batch of 401. The factor is held between 2 and 10, as a very short
                // batch predicts poorly: one iteration in a microsecond leads to 11.
                double multiplier = b.min_time * 1.4 / std::max(state.wall_, 1e-9);
                multiplier = std::min(std::max(multiplier, 2.0), 10.0);
                iterations = static_cast<std::int64_t>(static_cast<double>(iterations) * multiplier) + 1;
            }
        }
        // As Google Benchmark does for repetitions: the mean and the median
        // of every figure.
        if (rows.size() > 1) {
            Print(b, name + "_mean", Aggregate(rows, false));
            Print(b, name + "_median", Aggregate(rows, true));
        }
    }

    static Row Measure(const internal::Benchmark& b, const State& s) {
        const double n = static_cast<double>(s.max_iterations);
        const double scale = UnitScale(b.unit);
        Row row{s.wall_ / n * scale, s.cpu_ / n * scale, s.max_iterations, {}, {}};
        for (const auto& [key, counter] : s.counters) {
            double v = counter.value;
            // The two flags are separate bits and may both apply: the value is then divided by the
            // iterations and by the wall time in seconds. The small floor keeps a zero time from
            // dividing by zero.
            if (counter.flags & Counter::kAvgIterations) v /= n;
            if (counter.flags & Counter::kIsRate) v /= std::max(s.wall_, 1e-12);
            row.counters[key] = v;
        }
        if (s.items_ > 0) row.suffix += " items_per_second=" + Human(s.items_ / std::max(s.wall_, 1e-12)) + "/s";
        if (!s.label_.empty()) row.suffix += " " + s.label_;
        return row;
    }

    static double MedianOrMean(std::vector<double> values, bool median) {
        if (!median) {
            double sum = 0;
            for (double v : values) sum += v;
            return sum / static_cast<double>(values.size());
        }
        // For 1, 2, 3 and 10 the median is 2.5, the mean of the middle pair, where the plain mean
        // is 4. The caller must pass at least one value; sorting touches only this copy.
        std::sort(values.begin(), values.end());
        const std::size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }

    static Row Aggregate(const std::vector<Row>& rows, bool median) {
        const auto figure = [&](auto get) {
            std::vector<double> values;
            for (const Row& row : rows) values.push_back(get(row));
            return MedianOrMean(std::move(values), median);
        };
        // In a mean or median row the iterations column holds the number of repetitions.
        Row out{figure([](const Row& r) { return r.wall; }), figure([](const Row& r) { return r.cpu; }),
                static_cast<std::int64_t>(rows.size()), {}, {}};
        // The first run decides which counters are listed, and at() throws if a later run lacks
        // one, so a benchmark must set the same counters in every repetition.
        for (const auto& [key, value] : rows.front().counters)
            out.counters[key] = figure([&key](const Row& r) { return r.counters.at(key); });
        return out;
    }

    static void Print(const internal::Benchmark& b, const std::string& name, const Row& row) {
        std::printf("%-40s %10.3f %-2s %10.3f %-2s %10lld", name.c_str(), row.wall, UnitName(b.unit),
                    row.cpu, UnitName(b.unit), static_cast<long long>(row.iterations));
        for (const auto& [key, value] : row.counters) std::printf(" %s=%s", key.c_str(), Human(value).c_str());
        std::printf("%s\n", row.suffix.c_str());
        // Shows each row as soon as its run ends, even when the output goes to a file or pipe.
        std::fflush(stdout);
    }
};

// Other arguments are passed over and stay in argv; if the filter is given more than once, the
// last one counts.
void Initialize(int* argc, char** argv) {
    for (int i = 1; i < *argc; ++i) {
        const char* prefix = "--benchmark_filter=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) g_filter = argv[i] + std::strlen(prefix);
    }
}

std::size_t RunSpecifiedBenchmarks() {
    std::printf("(benchmark shim for the Windows build: Google Benchmark's interface and layout)\n");
    std::printf("%-40s %13s %13s %10s\n", "Benchmark", "Time", "CPU", "Iterations");
    std::printf("%s\n", std::string(80, '-').c_str());
    const std::regex filter(g_filter);
    std::size_t count = 0;
    for (const auto& b : Registry()) {
        // As in Google Benchmark, each Arg() is a run of its own.
        std::vector<std::vector<std::int64_t>> runs;
        for (auto a : b->args) runs.push_back({a});
        // A benchmark without arguments still gets one run, with an empty list.
        if (runs.empty()) runs.emplace_back();
        for (const auto& args : runs) {
            std::string name = b->name;
            for (auto a : args) {
                name += '/';
                name += std::to_string(a);
            }
            // The filter sees the name with its argument, so "BM_X/64" can pick a single run of
            // BM_X.
            if (!std::regex_search(name, filter)) continue;
            Runner::Run(*b, name, args);
            ++count;
        }
    }
    return count;
}

void Shutdown() {}

}  // namespace benchmark

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
