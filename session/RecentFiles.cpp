/*
 * Maintains a caller-owned list of paths and words its menu entries. Adding a path first removes
 * its earlier entries, then inserts it in front, so reopening a file moves it up under its latest
 * spelling. Matching goes through SameFile and looks at the text alone, not the disk. Menu texts
 * are measured in characters but cut at the byte offsets CharacterStarts gives.
 */
#include "session/RecentFiles.h"

#include <algorithm>
#include <string_view>

#include "profile/PathText.h"
#include "session/Settings.h"

namespace velkin {

namespace {

using Unit = std::filesystem::path::value_type;

// Only ASCII letters fold, so paths differing in the case of an accented letter stay separate
// entries.
Unit Folded(Unit c) {
    if (c == static_cast<Unit>('/'))
        return static_cast<Unit>('\\');
    if (c >= static_cast<Unit>('A') && c <= static_cast<Unit>('Z'))
        return static_cast<Unit>(c - 'A' + 'a');
    return c;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto& x = a.native();
    const auto& y = b.native();
    // Folding maps unit to unit, so unequal sizes cannot match; the size test also keeps
    // std::equal from running past y.
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](Unit p, Unit q) {
               return Folded(p) == Folded(q);
           });
}

// Where each character of the UTF-8 text starts, and its end.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    // The end entry makes size() - 1 the character count.
    starts.push_back(text.size());
    return starts;
}

std::string Shortened(const std::string& path, std::size_t maxLength) {
    constexpr std::string_view kGap = "...";
    const std::vector<std::size_t> starts = CharacterStarts(path);
    const std::size_t length = starts.size() - 1;  // in characters
    // A limit of 5 or less returns the path whole; from 6 on, head starts at 2 or more, so
    // starts[head - 1] exists.
    if (length <= maxLength || maxLength <= kGap.size() + 2)
        return path;
    // With maxLength 20, the 35 characters of C:\Games\Editor\UserData\Player.plr leave room 17:
    // tail 11 with its slash, head 6, then cut back to 3, giving C:\...\Player.plr.
    const std::size_t room = maxLength - kGap.size();
    // Keep the file name whole when it leaves room for some of the beginning.
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t slashAt =
        slash == std::string::npos
            ? 0
            : static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), slash) -
                                       starts.begin());
    std::size_t tail = slash == std::string::npos ? 0 : length - slashAt;
    if (tail == 0 || tail + 3 > room)
        tail = room / 2;
    std::size_t head = room - tail;
    // Cut after a folder name rather than inside one, when that keeps most of it.
    const std::size_t folderEnd = path.find_last_of("\\/", starts[head - 1]);
    if (folderEnd != std::string::npos) {
        const std::size_t at = static_cast<std::size_t>(
            std::lower_bound(starts.begin(), starts.end(), folderEnd) - starts.begin());
        if (at + 1 >= head / 2)
            head = at + 1;
    }
    // Appended piece by piece: GCC 12 misreports the operator+ form (-Wrestrict).
    std::string shortened(path, 0, starts[head]);
    shortened.append(kGap);
    shortened.append(path, starts[length - tail], std::string::npos);
    return shortened;
}

}  // namespace

void AddRecentFile(std::vector<std::filesystem::path>& files, const std::filesystem::path& path) {
    RemoveRecentFile(files, path);
    files.insert(files.begin(), path);
    if (files.size() > kMaxRecentFiles)
        files.resize(kMaxRecentFiles);
}

void RemoveRecentFile(std::vector<std::filesystem::path>& files,
                      const std::filesystem::path& path) {
    std::erase_if(files, [&](const std::filesystem::path& file) { return SameFile(file, path); });
}

std::string RecentFileMenuText(std::size_t index, const std::filesystem::path& path,
                               std::size_t maxLength) {
    std::string text(1, '&');
    text.append(std::to_string(index + 1));
    text.push_back(' ');
    // Doubling follows shortening, so no pair is split, though the text may exceed maxLength.
    for (char c : Shortened(velkin::PathForMessage(path), maxLength)) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

}  // namespace velkin
