#include "profile/TempFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <cstdio>
#include <map>
#include <mutex>

#include "profile/FileRead.h"
#include "profile/Folders.h"

namespace velkin {
namespace {

using NameString = std::filesystem::path::string_type;
using NameChar = NameString::value_type;

constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kHexDigits = 8;

std::uint32_t NameHash(const NameString& name) {
    std::uint32_t hash = 2166136261u;
    for (NameChar c : name) {
        hash ^= static_cast<std::uint32_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

NameString Hex(std::uint32_t value) {
    char text[kHexDigits + 1];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return NameString(text, text + kHexDigits);
}

NameString Text(const char* ascii) {
    NameString text;
    for (; *ascii; ++ascii)
        text.push_back(static_cast<NameChar>(*ascii));
    return text;
}

// ".~vk" hash process "-" random ".tmp"
constexpr std::size_t kSuffixLength = 4 + kHexDigits * 2 + 1 + kHexDigits + 4;

// As much of the target's name as fits, never half of a UTF-16 pair.
NameString Base(const NameString& name) {
    NameString base = name.substr(0, std::min(name.size(), kMaxNameLength - kSuffixLength));
    if (sizeof(NameChar) == 2 && !base.empty() && base.size() < name.size() &&
        (static_cast<std::uint32_t>(base.back()) & 0xFC00u) == 0xD800u)
        base.pop_back();
    return base;
}

std::optional<std::uint32_t> ParseHex(const NameString& text) {
    if (text.size() != kHexDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (NameChar c : text) {
        const auto u = static_cast<std::uint32_t>(c);
        std::uint32_t digit = 0;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::filesystem::path TempNameFor(const std::filesystem::path& target, std::uint32_t random) {
    const NameString name = target.filename().native();
    NameString temp = Base(name) + Text(".~vk") + Hex(NameHash(name)) + Hex(CurrentProcessId()) +
                      Text("-") + Hex(random) + Text(".tmp");
    return target.parent_path() / temp;
}

std::optional<std::uint32_t> TempWriterOf(const std::filesystem::path& target,
                                          const std::filesystem::path& candidate) {
    const NameString name = target.filename().native();
    const NameString temp = candidate.filename().native();
    const NameString base = Base(name);
    if (temp.size() != base.size() + kSuffixLength || temp.compare(0, base.size(), base) != 0)
        return std::nullopt;
    const NameString suffix = temp.substr(base.size());
    if (suffix.compare(0, 4, Text(".~vk")) != 0 ||
        suffix.compare(suffix.size() - 4, 4, Text(".tmp")) != 0 ||
        suffix[4 + 2 * kHexDigits] != static_cast<NameChar>('-'))
        return std::nullopt;
    const std::optional<std::uint32_t> hash = ParseHex(suffix.substr(4, kHexDigits));
    const std::optional<std::uint32_t> process =
        ParseHex(suffix.substr(4 + kHexDigits, kHexDigits));
    if (!hash || *hash != NameHash(name) || !process ||
        !ParseHex(suffix.substr(5 + 2 * kHexDigits, kHexDigits)))
        return std::nullopt;
    return process;
}

std::uint32_t CurrentProcessId() {
#ifdef _WIN32
    return static_cast<std::uint32_t>(GetCurrentProcessId());
#else
    return static_cast<std::uint32_t>(::getpid());
#endif
}

bool ProcessIsRunning(std::uint32_t id) {
#ifdef _WIN32
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}

namespace {

// Per target, the stamp its folder had when it was last known to hold none of
// the target's leftovers. A few entries: one per file this process writes.
struct SweptFolders {
    std::mutex mutex;
    std::map<std::filesystem::path, FileStamp> stamps;
};

SweptFolders& Swept() {
    static SweptFolders swept;
    return swept;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

}  // namespace

void NoteFolderSwept(const std::filesystem::path& target) {
    const FileFacts folder = Examine(FolderOf(target));
    SweptFolders& swept = Swept();
    std::lock_guard lock(swept.mutex);
    if (folder.kind == FileKind::Folder)
        swept.stamps[target] = folder.stamp;
    else
        swept.stamps.erase(target);
}

int RemoveLeftoverTemps(const std::filesystem::path& target) {
    {
        const FileFacts folder = Examine(FolderOf(target));
        SweptFolders& swept = Swept();
        std::lock_guard lock(swept.mutex);
        const auto known = swept.stamps.find(target);
        if (folder.kind == FileKind::Folder && known != swept.stamps.end() &&
            known->second == folder.stamp)
            return 0;  // nothing was added to or taken from the folder since
    }
    const std::filesystem::path folder = FolderOf(target);
    int removed = 0;
    const std::uint32_t self = CurrentProcessId();
    for (const FolderEntry& entry : ListFolder(folder)) {
        const std::optional<std::uint32_t> writer = TempWriterOf(target, entry.name);
        // Our own are never in use between two writes: one write at a time.
        if (entry.folder || !writer || (*writer != self && ProcessIsRunning(*writer)))
            continue;
        if (RemoveFile(folder / entry.name))
            ++removed;
    }
    return removed;
}

}  // namespace velkin
