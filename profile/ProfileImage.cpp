#include "profile/ProfileImage.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "profile/ParseCache.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"

namespace velkin {

static_assert(ProfileImage::kReadFromFile == kReadFromFile);

bool ReadProfileImage(const char* path, void (*read)(void*, const ProfileImage&), void* context) {
    // The same paths a read of a key accepts (ProfileAccess.cpp).
    if (!path || !*path || std::strlen(path) >= static_cast<std::size_t>(kProfileBufferSize))
        return false;
    ParseCache& cache = ParseCache::Instance();
    std::lock_guard lock(cache.Mutex());
    Look look;
    try {
        if (std::optional<Look> pinned = cache.Pinned(path)) {
            look = std::move(*pinned);
        } else {
            const std::optional<std::filesystem::path> native = NativePath(path);
            if (!native)
                return false;
            look = cache.Current(path, *native);
        }
    } catch (const std::exception&) {
        return false;  // out of memory or a file-system failure: as a read, no keys
    }
    if (look.status != LookStatus::Ok || !look.doc)
        return false;
    // The reader's own failures are its caller's to handle.
    read(context, ProfileImage{*look.doc, look.version, look.builtOn});
    return true;
}

}  // namespace velkin
