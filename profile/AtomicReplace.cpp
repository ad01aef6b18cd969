/*
 * Finds the file a write replaces, resolving links only when the first look reports one.
 */
#include "profile/AtomicReplace.h"

namespace velkin {

FileFacts ExamineFinal(const std::filesystem::path& path, std::filesystem::path& target) {
    bool link = false;
    const FileFacts facts = ExamineNoFollow(path, link);
    if (!link) {
        target = path;
        return facts;
    }
    // The facts returned must describe target, so it is examined anew.
    target = FinalTarget(path);
    return Examine(target);
}

}  // namespace velkin
