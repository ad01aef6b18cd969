#include "profile/ProfileImage.h"

#include <mutex>

#include "profile/ParseCache.h"
#include "profile/ProfileTexts.h"

namespace velkin {

static_assert(ProfileImage::kReadFromFile == kReadFromFile);

bool ReadProfileImage(const std::filesystem::path& path, void (*read)(void*, const ProfileImage&),
                      void* context) {
    if (path.empty())
        return false;
    ParseCache& cache = ParseCache::Instance();
    std::lock_guard lock(cache.Mutex());
    Look look;
    try {
        look = cache.Current(path);
    } catch (const std::exception&) {
        return false;  // out of memory or a file-system failure: as a read, no keys
    }
    if (look.status != ReadResult::Ok || !look.doc)
        return false;
    // The reader's own failures are its caller's to handle.
    read(context, ProfileImage{*look.doc, look.version, look.builtOn});
    return true;
}

std::string WhyImageIsNotAProfile(const ini::Document& doc, const std::filesystem::path& path) {
    return NotAProfile(doc.BytesShape(), path);
}

}  // namespace velkin
