// Opening a player file, saving every staged key, writing one key, reading the
// file again after another program changed it, on a realistic profile holding
// all catalogue keys; under Windows side by side with the platform's
// private-profile functions. One write is also set against its floor: a
// durable atomic replace of the same bytes with none of our code. Also the
// memory one opened file holds. The benchmarks that compare are repeated and
// their medians printed (the *_median lines).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "player/PlrFile.h"
#include "profile/ProfileAccess.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

// Counting allocator: every plain operator new of the process goes through
// here, so the live bytes before and after an open give what the open keeps.
namespace {
std::atomic<long long> g_liveBytes{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* CountedAlloc(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (!block)
        return nullptr;
    *static_cast<std::size_t*>(block) = size;
    g_liveBytes += static_cast<long long>(size);
    return static_cast<char*>(block) + kHeader;
}

void CountedFree(void* p) noexcept {
    if (!p)
        return;
    void* block = static_cast<char*>(p) - kHeader;
    g_liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(block));
    std::free(block);
}
// Called through pointers: inlined into the replaced operators, the header
// arithmetic trips the compiler's checks of new/delete pairs.
void* (*volatile g_alloc)(std::size_t) = CountedAlloc;
void (*volatile g_free)(void*) noexcept = CountedFree;
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = g_alloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return g_alloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return g_alloc(size);
}
void operator delete(void* p) noexcept {
    g_free(p);
}
void operator delete[](void* p) noexcept {
    g_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    g_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    g_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    g_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    g_free(p);
}

namespace {

// A folder of this run's own: runs side by side never share a file.
const std::filesystem::path& RunFolder() {
    static const std::filesystem::path folder = [] {
        std::random_device seed;
        std::filesystem::path path;
        do {
            path = std::filesystem::temp_directory_path() /
                   ("velkin-bench-" + std::to_string(seed()) + std::to_string(seed()));
        } while (!std::filesystem::create_directory(path));
        return path;
    }();
    return folder;
}

struct CatalogueKey {
    std::string section;
    std::string name;
};

// Every catalogue key, as the player file lists them when the file is empty.
const std::vector<CatalogueKey>& CatalogueKeys() {
    static const std::vector<CatalogueKey> keys = [] {
        const auto empty = RunFolder() / "empty.plr";
        std::ofstream(empty, std::ios::binary | std::ios::trunc);
        std::vector<CatalogueKey> all;
        {
            CZr_PlrFile file(empty.string().c_str());
            std::int32_t index = 0;
            for (const char* section = file.FirstSectionName(); section;
                 section = file.NextSectionName(), ++index) {
                for (const char* key = file.FirstKeyName(index); key; key = file.NextKeyName(index))
                    all.push_back({section, key});
            }
        }
        std::filesystem::remove(empty);
        return all;
    }();
    return keys;
}

// A profile like the game writes: CRLF, a comment header, every catalogue key
// as Key="value" // comment, unknown keys and comment lines in between.
std::string RealisticProfile() {
    std::string text = "// Player profile written by the game; edit with care\r\n";
    const auto& keys = CatalogueKeys();
    std::string section;
    int unknown = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].section != section) {
            section = keys[i].section;
            if (i)
                text += "\r\n";
            text += "[" + section + "]\r\n";
        }
        std::string name = keys[i].name;
        while (!name.empty() && name.back() == '=')
            name.pop_back();  // the file spells "Net Data Rate Max=" without its '='
        const char* values[] = {"1", "0", "12.50000", "UserData\\Default\\car.veh", "Player"};
        text += name + "=\"" + values[i % 5] + "\" // setting " + std::to_string(i) + "\r\n";
        if (i % 2 == 0) {
            text += "Unknown Setting " + std::to_string(++unknown) + "=\"" + std::to_string(i * 7) +
                    "\" // kept by the editor, never listed\r\n";
        }
        if (i % 25 == 0)
            text += "// --- group " + std::to_string(i / 25) + " ---\r\n";
    }
    return text;
}

// A value that differs from round to round, so that every write changes the file.
std::string RoundValue(char tag, int round, std::size_t key) {
    char text[48];
    std::snprintf(text, sizeof text, "%c%dk%zu", tag, round, key);
    return text;
}

const std::string& ProfilePath() {
    static const std::string path = (RunFolder() / "profile.plr").string();
    return path;
}

const std::string& ProfileText() {
    static const std::string text = RealisticProfile();
    return text;
}

// Written as the game leaves it: long before the editor opens it. (A file
// changed within the last moments is checked byte by byte on each read by the
// access layer, which is not the case being measured.)
void WriteProfile() {
    std::ofstream(ProfilePath(), std::ios::binary | std::ios::trunc) << ProfileText();
    const auto path = std::filesystem::path(ProfilePath());
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
}

long long CountLines(const std::string& text) {
    long long lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// Save All Modified with confirmation off: the plan asks nothing.
std::size_t SaveAll(CZr_PlrFile& file) {
    velkin::SavePlan plan = file.PlanSaveAll();
    return file.Save(plan).Failures().size();
}

int KeysWithValues(CZr_PlrFile& file) {
    int found = 0;
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    for (std::int32_t s = 0; s < CZr_PlrFile::kSectionCount; ++s) {
        for (std::int32_t k = 0; k <= file.HighestKeyIndex(s); ++k)
            found += file.GetEntryCopy(s, k, entry) && !entry.m_value.empty();
    }
    return found;
}

// Live bytes kept by one opened file: the first open (including whatever the
// access layer caches for the file) and a later one (the model alone).
void BM_OpenedFileMemory(benchmark::State& state) {
    WriteProfile();
    long long first = 0, later = 0;
    int found = 0;
    for (auto _ : state) {
        const long long before = g_liveBytes;
        auto file = std::make_unique<CZr_PlrFile>(ProfilePath().c_str());
        first = g_liveBytes - before;
        found = KeysWithValues(*file);
        const long long beforeSecond = g_liveBytes;
        auto second = std::make_unique<CZr_PlrFile>(ProfilePath().c_str());
        later = g_liveBytes - beforeSecond;
    }
    const double size = static_cast<double>(ProfileText().size());
    state.counters["file_bytes"] = size;
    state.counters["file_lines"] = static_cast<double>(CountLines(ProfileText()));
    state.counters["keys_read"] = found;
    state.counters["first_open_bytes"] = static_cast<double>(first);
    state.counters["model_bytes"] = static_cast<double>(later);
    state.counters["model_x_file"] = static_cast<double>(later) / size;
    state.counters["first_open_x_file"] = static_cast<double>(first) / size;
}
BENCHMARK(BM_OpenedFileMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenPlrFile(benchmark::State& state) {
    WriteProfile();
    int found = 0;
    for (auto _ : state) {
        CZr_PlrFile file(ProfilePath().c_str());
        benchmark::DoNotOptimize(file.FirstSectionName());
        state.PauseTiming();
        found = KeysWithValues(file);
        state.ResumeTiming();
    }
    state.counters["keys_read"] = found;
}
BENCHMARK(BM_OpenPlrFile)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);

// The 816 reads an open makes, alone, inside one snapshot as the open makes
// them: what of the open is the access layer's.
void BM_OpenReadsOnly(benchmark::State& state) {
    WriteProfile();
    char text[velkin::kProfileBufferSize];
    for (auto _ : state) {
        const velkin::ProfileSnapshot snapshot{std::filesystem::path(ProfilePath())};
        for (const auto& key : CatalogueKeys()) {
            velkin::ProfileReadString(key.section.c_str(), key.name.c_str(), "***", text,
                                      sizeof text, ProfilePath().c_str());
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(BM_OpenReadsOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Every catalogue key staged with a new value, then one save; confirmation off.
void BM_SaveAllModified(benchmark::State& state) {
    WriteProfile();
    CZr_PlrFile file(ProfilePath().c_str());
    file.SetConfirmEachWrite(false);
    int round = 0;
    std::size_t failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (std::int32_t s = 0; s < CZr_PlrFile::kSectionCount; ++s) {
            for (std::int32_t k = 0; k <= file.HighestKeyIndex(s); ++k)
                file.StageValue(s, k, RoundValue('r', round, static_cast<std::size_t>(k)).c_str());
        }
        state.ResumeTiming();
        const std::size_t failed = SaveAll(file);
        state.PauseTiming();
        failures += failed;
        state.ResumeTiming();
    }
    state.counters["writes_per_save"] = static_cast<double>(CatalogueKeys().size());
    state.counters["failed_writes"] = static_cast<double>(failures);
}
BENCHMARK(BM_SaveAllModified)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// What the editor does when another program has rewritten the open file:
// every key read again from one look at the file, staged values kept. The
// file changed a moment ago, as it has when the editor notices.
void BM_ReloadAfterAnotherProgramsChange(benchmark::State& state) {
    WriteProfile();
    CZr_PlrFile file(ProfilePath().c_str());
    for (std::int32_t k = 0; k <= file.HighestKeyIndex(11); ++k)
        file.StageValue(11, k, "staged");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(ProfilePath(), std::ios::binary | std::ios::trunc)
            << ProfileText() << "; round " << ++round << "\r\n";
        state.ResumeTiming();
        file.ReloadFromFile();
    }
    state.counters["staged_kept"] = static_cast<double>(file.UnsavedCount());
}
BENCHMARK(BM_ReloadAfterAnotherProgramsChange)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The count the status line shows, taken on every keystroke in the editor.
void BM_UnsavedCount(benchmark::State& state) {
    WriteProfile();
    CZr_PlrFile file(ProfilePath().c_str());
    file.StageValue(0, 0, "staged");
    for (auto _ : state)
        benchmark::DoNotOptimize(file.UnsavedCount());
}
BENCHMARK(BM_UnsavedCount)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The floor of one durable write: a temporary file beside the target, the
// bytes written and flushed to the disk, the temporary renamed over the
// target (on Windows through its handle, natively by name: the system has no
// rename through a handle). None of our code runs; nothing is checked.
bool FloorReplace(const std::filesystem::path& target, const std::string& bytes) {
    static unsigned counter = 0;
    const std::filesystem::path temp =
        target.parent_path() / ("floor-" + std::to_string(++counter) + ".tmp");
#ifdef _WIN32
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool done =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size() && FlushFileBuffers(file);
    const std::wstring name = std::filesystem::absolute(target).native();
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    done = done && SetFileInformationByHandle(file, FileRenameInfo, info,
                                              static_cast<DWORD>(buffer.size()));
    CloseHandle(file);
    return done;
#else
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool done = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                ::fsync(fd) == 0;
    done = ::close(fd) == 0 && done;
    return done && ::rename(temp.c_str(), target.c_str()) == 0;
#endif
}

// Another program adds a file to the folder and takes it away again, as a
// game that saves by renaming a new file over its old one does: the folder
// is no longer as our last write left it.
void TouchFolder(const std::filesystem::path& folder) {
    const auto other = folder / "another-program.tmp";
    std::ofstream(other, std::ios::binary | std::ios::trunc) << "x";
    std::filesystem::remove(other);
}

// One write of an existing key, as Save Current Key makes it (the player
// file's WriteKey: the plan, the batch, the replacement, the model following
// its write) and as the access layer alone makes it (ProfileWriteString),
// against the floor replacing the same number of bytes; 50 of each per
// iteration, interleaved so that each meets the disk in the same state. Each
// file has a folder of its own, as a profile has: a write lists its folder
// for leftovers of killed writers only when the folder changed since its last
// write. The argument says how the writes come:
// 0  one right after another: each file changed a moment ago, by our own
//    last write, within the clock ticks in which a rewrite of the same size
//    keeps the stamp, so each write compares the file's bytes before the
//    rename;
// 1  the same, and another program changes both profiles' folders before
//    each write (not timed), so each write looks for leftovers;
// 2  as a user saves, each a tenth of a second after the last (not timed):
//    the stamp alone tells the file is as our last write left it.
void BM_OneWriteVersusFloor(benchmark::State& state) {
    WriteProfile();
    const bool foldersChange = state.range(0) == 1;
    const bool paced = state.range(0) == 2;
    const int kWrites = paced ? 20 : 50;
    CZr_PlrFile file(ProfilePath().c_str());
    file.SetConfirmEachWrite(false);
    // The access layer writes a file of its own: the model's keys then
    // follow only the model's writes, as in the editor.
    const std::filesystem::path accessFolder = RunFolder() / "access";
    const std::filesystem::path floorFolder = RunFolder() / "floor";
    std::filesystem::create_directories(accessFolder);
    std::filesystem::create_directories(floorFolder);
    const std::string accessPath = (accessFolder / "access.plr").string();
    std::ofstream(accessPath, std::ios::binary | std::ios::trunc) << ProfileText();
    const std::filesystem::path floorTarget = floorFolder / "floor.plr";
    double model = 0, access = 0, floor = 0;
    std::vector<double> models, accesses, floors;
    int round = 0;
    std::size_t failures = 0;
    std::string bytes;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            ++round;
            const std::size_t key = static_cast<std::size_t>(round) % CatalogueKeys().size();
            state.PauseTiming();
            failures += !velkin::ProfileReadFile(std::filesystem::path(ProfilePath()), bytes);
            if (foldersChange) {
                TouchFolder(RunFolder());
                TouchFolder(accessFolder);
            }
            if (paced)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            state.ResumeTiming();
            // Each of the three goes first in turn: the first call after a
            // pause meets a system that has to wake up.
            const CatalogueKey& other = CatalogueKeys()[key];
            for (int step = 0; step < 3; ++step) {
                const auto start = std::chrono::steady_clock::now();
                switch ((round + step) % 3) {
                    case 0:
                        failures += !FloorReplace(floorTarget, bytes);
                        floors.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
                        break;
                    case 1:
                        failures += file.WriteKey(11, static_cast<std::int32_t>(key % 310),
                                                  RoundValue('m', round, key).c_str())
                                        .outcome != velkin::WriteResult::Outcome::Written;
                        models.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
                        break;
                    default:
                        failures += !velkin::ProfileWriteString(
                            other.section.c_str(), other.name.c_str(),
                            RoundValue('a', round, key).c_str(), accessPath.c_str());
                        accesses.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
                        break;
                }
            }
            floor += floors.back();
            model += models.back();
            access += accesses.back();
        }
    }
    const double n = static_cast<double>(state.iterations()) * kWrites;
    state.counters["floor_ms"] = floor / n;
    state.counters["model_ms"] = model / n;
    state.counters["access_ms"] = access / n;
    state.counters["model_x_floor"] = model / floor;
    state.counters["access_x_floor"] = access / floor;
    // The same from the typical write of each kind (the median): a stall of
    // the disk, which the other programs on the machine cause, falls on
    // one write and moves the totals, not these.
    state.counters["model_x_floor_typical"] = Median(models) / Median(floors);
    state.counters["access_x_floor_typical"] = Median(accesses) / Median(floors);
    state.counters["failed_writes"] = static_cast<double>(failures);
}
BENCHMARK(BM_OneWriteVersusFloor)
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(2)
    ->Repetitions(5);

#ifdef _WIN32

// The same open with every read through GetPrivateProfileStringA: one entry
// per catalogue key, its text read with the "***" default and split.
int OpenThroughPlatform(std::vector<CZr_KeyEntry>& entries) {
    const auto& keys = CatalogueKeys();
    entries.clear();
    entries.reserve(keys.size());
    int found = 0;
    char text[512];
    for (const auto& key : keys) {
        entries.emplace_back(key.section.c_str(), key.name.c_str(), KeyType::TextString);
        GetPrivateProfileStringA(key.section.c_str(), key.name.c_str(), "***", text, sizeof text,
                                 ProfilePath().c_str());
        if (std::strcmp(text, "***") == 0)
            continue;
        ++found;
        const char* pair = std::strstr(text, "//");
        const char* end = pair ? pair : text + std::strlen(text);
        std::string value;
        for (const char* p = text; p != end; ++p) {
            if (*p != '"')
                value.push_back(*p);
        }
        entries.back().m_value = value;
        if (pair)
            entries.back().m_comment = pair + 2;
    }
    return found;
}

// Ours and the platform's in the same run: each iteration opens once through
// the platform and 100 times through ours.
void BM_OpenVersusPlatform(benchmark::State& state) {
    WriteProfile();
    constexpr int kOurs = 100;
    double ours = 0, platform = 0;
    int platformFound = 0;
    std::vector<CZr_KeyEntry> entries;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        platformFound = OpenThroughPlatform(entries);
        platform += Milliseconds(std::chrono::steady_clock::now() - start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kOurs; ++i) {
            CZr_PlrFile file(ProfilePath().c_str());
            benchmark::DoNotOptimize(file.FirstSectionName());
        }
        ours += Milliseconds(std::chrono::steady_clock::now() - start) / kOurs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["platform_ms"] = platform / n;
    state.counters["speedup"] = platform / ours;
    state.counters["platform_keys_read"] = platformFound;
}
BENCHMARK(BM_OpenVersusPlatform)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

// 816 changing writes: Save All Modified against WritePrivateProfileStringA.
void BM_SaveAllVersusPlatform(benchmark::State& state) {
    double ours = 0, platform = 0;
    int round = 0;
    std::size_t failures = 0;
    for (auto _ : state) {
        ++round;
        WriteProfile();
        {
            CZr_PlrFile file(ProfilePath().c_str());
            file.SetConfirmEachWrite(false);
            for (std::int32_t s = 0; s < CZr_PlrFile::kSectionCount; ++s) {
                for (std::int32_t k = 0; k <= file.HighestKeyIndex(s); ++k)
                    file.StageValue(s, k,
                                    RoundValue('o', round, static_cast<std::size_t>(k)).c_str());
            }
            const auto start = std::chrono::steady_clock::now();
            const std::size_t failed = SaveAll(file);
            ours += Milliseconds(std::chrono::steady_clock::now() - start);
            failures += failed;
        }
        WriteProfile();
        std::vector<std::string> values;
        for (std::size_t k = 0; k < CatalogueKeys().size(); ++k)
            values.push_back(RoundValue('p', round, k));
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k < CatalogueKeys().size(); ++k) {
            const auto& key = CatalogueKeys()[k];
            if (!WritePrivateProfileStringA(key.section.c_str(), key.name.c_str(),
                                            values[k].c_str(), ProfilePath().c_str()))
                ++failures;
        }
        platform += Milliseconds(std::chrono::steady_clock::now() - start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["platform_ms"] = platform / n;
    state.counters["speedup"] = platform / ours;
    state.counters["failed_writes"] = static_cast<double>(failures);
}
BENCHMARK(BM_SaveAllVersusPlatform)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
#endif

}  // namespace
