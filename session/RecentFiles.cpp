#include "session/RecentFiles.h"

#include <algorithm>

#include "profile/AsciiCase.h"
#include "session/Settings.h"

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    const auto fold = [](char c) { return c == '/' ? '\\' : velkin::FoldAscii(c); };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

std::string Shortened(const std::string& path, std::size_t maxLength) {
    constexpr std::string_view kGap = "...";
    if (path.size() <= maxLength || maxLength <= kGap.size() + 2)
        return path;
    const std::size_t room = maxLength - kGap.size();
    // Keep the file name whole when it leaves room for some of the beginning.
    const std::size_t slash = path.find_last_of("\\/");
    std::size_t tail = slash == std::string::npos ? 0 : path.size() - slash;
    if (tail == 0 || tail + 3 > room)
        tail = room / 2;
    std::size_t head = room - tail;
    // Cut after a folder name rather than inside one, when that keeps most of it.
    const std::size_t folderEnd = path.find_last_of("\\/", head - 1);
    if (folderEnd != std::string::npos && folderEnd + 1 >= head / 2)
        head = folderEnd + 1;
    // Appended piece by piece: GCC 12 misreports the operator+ form (-Wrestrict).
    std::string shortened(path, 0, head);
    shortened.append(kGap);
    shortened.append(path, path.size() - tail, tail);
    return shortened;
}

}  // namespace

void AddRecentFile(std::vector<std::string>& files, const std::string& path) {
    RemoveRecentFile(files, path);
    files.insert(files.begin(), path);
    if (files.size() > kMaxRecentFiles)
        files.resize(kMaxRecentFiles);
}

void RemoveRecentFile(std::vector<std::string>& files, const std::string& path) {
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const std::string& file) { return SameFile(file, path); }),
                files.end());
}

std::string RecentFileMenuText(std::size_t index, const std::string& path, std::size_t maxLength) {
    std::string text(1, '&');
    text.append(std::to_string(index + 1));
    text.push_back(' ');
    for (char c : Shortened(path, maxLength)) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}
