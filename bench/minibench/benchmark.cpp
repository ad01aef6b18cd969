// Runner of the benchmark shim: picks an iteration count the way Google
// Benchmark does (grow until a batch lasts the minimum time), then prints one
// row per benchmark.
#include "benchmark/benchmark.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>

namespace benchmark {

void UseCharPointer(char const volatile*) {}

namespace {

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

std::vector<std::unique_ptr<internal::Benchmark>>& Registry() {
    static std::vector<std::unique_ptr<internal::Benchmark>> registry;
    return registry;
}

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

State::StateIterator State::begin() {
    StartKeepRunning();
    return {this, max_iterations};
}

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

void State::FinishKeepRunning() {
    if (running_) PauseTiming();
}

void State::PauseTiming() {
    if (!running_) return;
    wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
    cpu_ += CpuSeconds() - cpu_start_;
    running_ = false;
}

void State::ResumeTiming() {
    if (running_) return;
    wall_start_ = std::chrono::steady_clock::now();
    cpu_start_ = CpuSeconds();
    running_ = true;
}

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
Benchmark* RegisterBenchmarkInternal(Benchmark* b) {
    Registry().emplace_back(b);
    return b;
}

}  // namespace internal

internal::Benchmark* RegisterBenchmark(const char* name, std::function<void(State&)> fn) {
    return internal::RegisterBenchmarkInternal(new internal::Benchmark(name, std::move(fn)));
}

struct Runner {
    static void Run(const internal::Benchmark& b, const std::string& name, std::vector<std::int64_t> args) {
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
                if (fixed || state.wall_ >= b.min_time || iterations >= 1000000000) {
                    Print(b, name, state);
                    break;
                }
                double multiplier = b.min_time * 1.4 / std::max(state.wall_, 1e-9);
                multiplier = std::min(std::max(multiplier, 2.0), 10.0);
                iterations = static_cast<std::int64_t>(static_cast<double>(iterations) * multiplier) + 1;
            }
        }
    }

    static void Print(const internal::Benchmark& b, const std::string& name, const State& s) {
        const double n = static_cast<double>(s.max_iterations);
        const double scale = UnitScale(b.unit);
        std::printf("%-40s %10.3f %-2s %10.3f %-2s %10lld", name.c_str(), s.wall_ / n * scale,
                    UnitName(b.unit), s.cpu_ / n * scale, UnitName(b.unit),
                    static_cast<long long>(s.max_iterations));
        for (const auto& [key, counter] : s.counters) {
            double v = counter.value;
            if (counter.flags & Counter::kAvgIterations) v /= n;
            if (counter.flags & Counter::kIsRate) v /= std::max(s.wall_, 1e-12);
            std::printf(" %s=%s%s", key.c_str(), Human(v).c_str(),
                        (counter.flags & Counter::kIsRate) ? "/s" : "");
        }
        if (s.items_ > 0) std::printf(" items_per_second=%s/s", Human(s.items_ / std::max(s.wall_, 1e-12)).c_str());
        if (!s.label_.empty()) std::printf(" %s", s.label_.c_str());
        std::printf("\n");
        std::fflush(stdout);
    }
};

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
        if (runs.empty()) runs.emplace_back();
        for (const auto& args : runs) {
            std::string name = b->name;
            for (auto a : args) {
                name += '/';
                name += std::to_string(a);
            }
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
