#include "profile/FileRead.h"

#include <algorithm>

namespace velkin {

bool FileStamp::Unsettled(std::int64_t now, bool ownWrite) const {
#ifdef _WIN32
    constexpr std::int64_t kSecond = 10'000'000;
#else
    constexpr std::int64_t kSecond = 1'000'000'000;
#endif
    const bool coarse = modified % kSecond == 0 && changed % kSecond == 0;
    const std::int64_t latest = std::max(modified, changed);
    if (coarse)
        return now - latest < 2 * kSecond;
    // The file systems' clocks tick every few milliseconds (15.6 on Windows):
    // two changes within one tick can carry the same times.
    return !ownWrite && now - latest < kSecond / 20;
}

}  // namespace velkin
