// Profile-file access on a realistic profile: 12 sections, about 1,300 lines
// and 80 KB, CRLF, `Key="value" // comment` lines. (a) 816 reads of distinct
// keys, as opening a profile does; (b) 816 changing writes of existing keys,
// one after the other, flushed to the disk as the editor writes them and not
// flushed (the replacement alone); (c) the same 816 edits in one batch.
// On Windows the platform's private-profile functions run side by side in the
// same program and the ratios are printed as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "profile/ProfileAccess.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kSections = 12;
constexpr int kKeysRead = 816;

struct Profile {
    std::string path;
    std::vector<std::pair<std::string, std::string>> keys;  // (section, key), 816 of them
};

const char* const kWords[] = {"Steering", "Brake",  "Throttle", "Clutch",  "Gear",  "Force",
                              "Feedback", "Mirror", "Shadow",   "Texture", "Sound", "Volume",
                              "Camera",   "Track",  "Opponent", "Damage",  "Fuel",  "Tyre"};

// Written once per process into a temporary folder; every benchmark starts
// from the same bytes, and the file is dated an hour back, as a profile the
// game wrote some time before the editor opens it.
const Profile& TheProfile() {
    static const Profile profile = [] {
        Profile p;
        // A folder of this run's own: runs side by side never share a file.
        fs::path folder;
        std::random_device seed;
        do {
            folder = fs::temp_directory_path() /
                     ("velkin-bench-" + std::to_string(seed()) + std::to_string(seed()));
        } while (!fs::create_directory(folder));
        p.path = (folder / "player.plr").string();
        std::mt19937 random(7);
        std::string text = std::string("//\0\0 Player file\r\n", 18);
        int line = 1;
        for (int s = 0; s < kSections; ++s) {
            const std::string section = std::string("Section Name ").append(std::to_string(s));
            text += "\r\n[ " + section + " ]\r\n";
            line += 2;
            for (int k = 0; line < (s + 1) * 108; ++k, ++line) {
                std::string key = kWords[random() % 18];
                key += ' ';
                key += kWords[random() % 18];
                key += ' ';
                key += std::to_string(k);
                text += key + "=\"" + std::to_string(random() % 100000) + "\" // " +
                        kWords[random() % 18] + " setting, " + kWords[random() % 18] +
                        " of the car\r\n";
                if (k < kKeysRead / kSections)
                    p.keys.emplace_back(section, key);
            }
        }
        std::ofstream(p.path, std::ios::binary | std::ios::trunc) << text;
        std::printf("profile: %d lines, %zu bytes, %zu keys read\n", line, text.size(),
                    p.keys.size());
        return p;
    }();
    return profile;
}

void Refresh(const Profile& profile) {
    static std::string original;
    if (original.empty()) {
        std::ifstream in(profile.path, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(profile.path, std::ios::binary | std::ios::trunc) << original;
    fs::last_write_time(profile.path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Through the ANSI-text form of the path, or (given one) its path form.
std::int64_t OurReads(const Profile& profile, const fs::path* path = nullptr) {
    std::int64_t total = 0;
    char buffer[velkin::kProfileBufferSize];
    for (const auto& [section, key] : profile.keys) {
        total += path ? velkin::ProfileReadString(section.c_str(), key.c_str(), "***", buffer,
                                                  velkin::kProfileBufferSize, *path)
                      : velkin::ProfileReadString(section.c_str(), key.c_str(), "***", buffer,
                                                  velkin::kProfileBufferSize, profile.path.c_str());
    }
    return total;
}

// A write that failed would make every figure meaningless.
void Check(bool done) {
    if (!done) {
        std::fprintf(stderr, "a write failed\n");
        std::exit(1);
    }
}

// 816 writes, one replacement each; flushed or not.
void OurWrites(const Profile& profile, int round, bool durable = true) {
    const std::string value = std::string("v").append(std::to_string(round));
    for (const auto& [section, key] : profile.keys) {
        velkin::ProfileWriteBatch one{std::filesystem::path(profile.path)};
        Check(one.Set(section.c_str(), key.c_str(), value.c_str()));
        Check(one.Commit(nullptr, durable).Ok());
    }
}

// The same 816 edits in one replacement.
void OurBatch(const Profile& profile, int round) {
    const std::string value = std::string("b").append(std::to_string(round));
    velkin::ProfileWriteBatch batch{std::filesystem::path(profile.path)};
    for (const auto& [section, key] : profile.keys)
        Check(batch.Set(section.c_str(), key.c_str(), value.c_str()));
    Check(batch.Commit().Ok());
}

// (a) as the player file reads a profile: one snapshot, 816 reads.
void BM_Read816InSnapshot(benchmark::State& state) {
    const Profile& profile = TheProfile();
    Refresh(profile);
    for (auto _ : state) {
        velkin::ProfileSnapshot snapshot{std::filesystem::path(profile.path)};
        benchmark::DoNotOptimize(OurReads(profile));
    }
}
BENCHMARK(BM_Read816InSnapshot)->Unit(benchmark::kMicrosecond);

// The same through the path form, as the program's own layers read.
void BM_Read816InSnapshotByPath(benchmark::State& state) {
    const Profile& profile = TheProfile();
    Refresh(profile);
    const fs::path path(profile.path);
    for (auto _ : state) {
        velkin::ProfileSnapshot snapshot(path);
        benchmark::DoNotOptimize(OurReads(profile, &path));
    }
}
BENCHMARK(BM_Read816InSnapshotByPath)->Unit(benchmark::kMicrosecond);

// (a) without a snapshot: each read checks the file's size and time stamp.
void BM_Read816EachChecked(benchmark::State& state) {
    const Profile& profile = TheProfile();
    Refresh(profile);
    for (auto _ : state)
        benchmark::DoNotOptimize(OurReads(profile));
}
BENCHMARK(BM_Read816EachChecked)->Unit(benchmark::kMicrosecond);

// (b) 816 changing writes, each one replacing the file atomically.
void BM_Write816(benchmark::State& state) {
    const Profile& profile = TheProfile();
    Refresh(profile);
    int round = 0;
    for (auto _ : state)
        OurWrites(profile, ++round);
    Refresh(profile);
}
BENCHMARK(BM_Write816)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Write816NotFlushed(benchmark::State& state) {
    const Profile& profile = TheProfile();
    Refresh(profile);
    int round = 0;
    for (auto _ : state)
        OurWrites(profile, ++round, false);
    Refresh(profile);
}
BENCHMARK(BM_Write816NotFlushed)->Unit(benchmark::kMillisecond)->Iterations(5);

// (c) 816 edits, one atomic replacement (flushed).
void BM_Batch816(benchmark::State& state) {
    const Profile& profile = TheProfile();
    Refresh(profile);
    int round = 0;
    for (auto _ : state)
        OurBatch(profile, ++round);
    Refresh(profile);
}
BENCHMARK(BM_Batch816)->Unit(benchmark::kMillisecond)->MinTime(0.5);

#ifdef _WIN32
using Clock = std::chrono::steady_clock;
double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::int64_t PlatformReads(const Profile& profile) {
    std::int64_t total = 0;
    char buffer[velkin::kProfileBufferSize];
    for (const auto& [section, key] : profile.keys)
        total += GetPrivateProfileStringA(section.c_str(), key.c_str(), "***", buffer,
                                          velkin::kProfileBufferSize, profile.path.c_str());
    return total;
}

void PlatformWrites(const Profile& profile, int round) {
    const std::string value = std::string("v").append(std::to_string(round));
    for (const auto& [section, key] : profile.keys)
        WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                   profile.path.c_str());
}

// Side by side in each iteration; the counters give each side's time for
// 816 calls and how many times faster ours is.
void BM_Read816VersusPlatform(benchmark::State& state) {
    const Profile& profile = TheProfile();
    Refresh(profile);
    double ours = 0, oursChecked = 0, platform = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            velkin::ProfileSnapshot snapshot{std::filesystem::path(profile.path)};
            benchmark::DoNotOptimize(OurReads(profile));
        }
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(OurReads(profile));
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(PlatformReads(profile));
        auto t3 = Clock::now();
        ours += Milliseconds(t1 - t0);
        oursChecked += Milliseconds(t2 - t1);
        platform += Milliseconds(t3 - t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["ours_checked_ms"] = oursChecked / n;
    state.counters["platform_ms"] = platform / n;
    state.counters["x_faster"] = platform / ours;
    state.counters["x_faster_checked"] = platform / oursChecked;
}
BENCHMARK(BM_Read816VersusPlatform)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Write816VersusPlatform(benchmark::State& state) {
    const Profile& profile = TheProfile();
    double ours = 0, unflushed = 0, batch = 0, platform = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        Refresh(profile);
        auto t0 = Clock::now();
        OurWrites(profile, round);
        auto t1 = Clock::now();
        Refresh(profile);
        auto t2 = Clock::now();
        OurWrites(profile, round, false);
        auto t3 = Clock::now();
        Refresh(profile);
        auto t4 = Clock::now();
        OurBatch(profile, round);
        auto t5 = Clock::now();
        Refresh(profile);
        auto t6 = Clock::now();
        PlatformWrites(profile, round);
        auto t7 = Clock::now();
        ours += Milliseconds(t1 - t0);
        unflushed += Milliseconds(t3 - t2);
        batch += Milliseconds(t5 - t4);
        platform += Milliseconds(t7 - t6);
    }
    Refresh(profile);
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["ours_unflushed_ms"] = unflushed / n;
    state.counters["ours_batch_ms"] = batch / n;
    state.counters["platform_ms"] = platform / n;
    state.counters["x_faster"] = platform / ours;
    state.counters["x_faster_unflushed"] = platform / unflushed;
    state.counters["x_faster_batch"] = platform / batch;
}
BENCHMARK(BM_Write816VersusPlatform)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
