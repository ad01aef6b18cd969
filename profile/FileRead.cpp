#include "profile/FileRead.h"

#include <algorithm>

namespace velkin {
namespace {

#ifdef _WIN32
constexpr std::int64_t kSecond = 10'000'000;
#else
constexpr std::int64_t kSecond = 1'000'000'000;
#endif

FileReadObserver* g_observer = nullptr;

}  // namespace

FileReadObserver* ObserveFileReads(FileReadObserver* observer) {
    FileReadObserver* before = g_observer;
    g_observer = observer;
    return before;
}

void NoteFileRead(const std::filesystem::path& path, bool whole) {
    if (g_observer)
        g_observer->Read(path, whole);
}

bool FileStamp::Unsettled(std::int64_t now, bool ownWrite) const {
    const bool coarse = modified % kSecond == 0 && changed % kSecond == 0;
    const std::int64_t latest = std::max(modified, changed);
    if (coarse)
        return now - latest < 2 * kSecond;
    // The file systems' clocks tick every few milliseconds (15.6 on Windows):
    // two changes within one tick can carry the same times.
    return !ownWrite && now - latest < kSecond / 20;
}

bool FileStamp::MayBeMidWrite(std::int64_t now) const {
    const bool coarse = modified % kSecond == 0 && changed % kSecond == 0;
    const std::int64_t age = now - std::max(modified, changed);
    // A time ahead of the clock (a share's own clock) counts as just now.
    return age > -2 * kSecond && age < (coarse ? 2 * kSecond : kSecond / 1000 * kWriterPauseMs);
}

}  // namespace velkin
