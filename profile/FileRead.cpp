#include "profile/FileRead.h"

namespace velkin {

bool FileStamp::Unsettled(std::int64_t now) const {
#ifdef _WIN32
    constexpr std::int64_t kSecond = 10'000'000;
#else
    constexpr std::int64_t kSecond = 1'000'000'000;
#endif
    const bool coarse = modified % kSecond == 0 && changed % kSecond == 0;
    return coarse && now - modified < 2 * kSecond;
}

}  // namespace velkin
