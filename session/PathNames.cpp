/*
 * Splits path text at its last separator and joins folder and name again, working on the text
 * alone without asking the file system.
 */
#include "session/PathNames.h"

namespace velkin {

std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of(kPathSeparators);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of(kPathSeparators);
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder gets no separator, so a bare name stays bare.
    if (!path.empty() && kPathSeparators.find(path.back()) == std::string_view::npos)
        path += kPathSeparator;
    path += name;
    return path;
}

}  // namespace velkin
