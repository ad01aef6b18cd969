#include "profile/TempFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <map>
#include <mutex>

#include "profile/FileRead.h"
#include "profile/Folders.h"
#include "profile/LongPath.h"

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

// Eight lower-case hex digits (by hand: a C library's formatting under
// Wine costs as much as a call into the system).
NameString Hex(std::uint32_t value) {
    NameString text(kHexDigits, static_cast<NameChar>('0'));
    for (std::size_t i = kHexDigits; i-- > 0; value >>= 4)
        text[i] = static_cast<NameChar>("0123456789abcdef"[value & 0xF]);
    return text;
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

std::optional<std::filesystem::path> TempTargetOf(const std::filesystem::path& name) {
    const NameString temp = name.filename().native();
    if (temp.size() <= kSuffixLength)
        return std::nullopt;
    const std::filesystem::path target = temp.substr(0, temp.size() - kSuffixLength);
    if (!TempWriterOf(target, temp))
        return std::nullopt;
    return target;
}

int RemoveInterruptedTemps(
    const std::filesystem::path& folder,
    const std::function<std::optional<std::uint32_t>(const std::filesystem::path&)>& writerOf,
    std::int64_t now) {
#ifdef _WIN32
    constexpr std::int64_t kTicksPerSecond = 10'000'000;  // FILETIME's 100 ns
#else
    constexpr std::int64_t kTicksPerSecond = 1'000'000'000;
#endif
    const std::uint32_t self = CurrentProcessId();
    int removed = 0;
    for (const FolderEntry& entry : ListFolder(folder)) {
        if (entry.folder)
            continue;
        const std::optional<std::uint32_t> writer = writerOf(entry.name);
        if (!writer || (*writer != self && ProcessIsRunning(*writer)))
            continue;
        const std::filesystem::path path = folder / entry.name;
        const FileFacts facts = Examine(path);
        if (facts.kind != FileKind::Regular ||
            now - facts.stamp.modified <= kLeftoverAgeSeconds * kTicksPerSecond)
            continue;
        if (RemoveFile(path))
            ++removed;
    }
    return removed;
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

// Per target, what this process's last write of it left: the stamps of the
// folder (then known to hold none of the target's leftovers) and of the
// target. A few entries: one per file this process writes.
struct Written {
    FileStamp folder;
    FileStamp target;
};

struct SweptFolders {
    std::mutex mutex;
    // By the target's path as the system spells it: a path compares by its
    // parts, slowly.
    std::map<NameString, Written> written;
};

SweptFolders& Swept() {
    static SweptFolders swept;
    return swept;
}

}  // namespace

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

void NoteFolderSwept(const std::filesystem::path& target, const FileStamp& written) {
    const FileFacts folder = Examine(FolderOf(target));
    SweptFolders& swept = Swept();
    std::lock_guard lock(swept.mutex);
    if (folder.kind == FileKind::Folder)
        swept.written[target.native()] = {folder.stamp, written};
    else
        swept.written.erase(target.native());
}

bool AsLastWriteLeft(const std::filesystem::path& target, const FileFacts& folder,
                     const FileStamp& stamp) {
    SweptFolders& swept = Swept();
    std::lock_guard lock(swept.mutex);
    const auto known = swept.written.find(target.native());
    return folder.kind == FileKind::Folder && known != swept.written.end() &&
           known->second.folder == folder.stamp && known->second.target == stamp;
}

int RemoveLeftoverTemps(const std::filesystem::path& target, const FileFacts& folderLook) {
    {
        SweptFolders& swept = Swept();
        std::lock_guard lock(swept.mutex);
        const auto known = swept.written.find(target.native());
        if (folderLook.kind == FileKind::Folder && known != swept.written.end() &&
            known->second.folder == folderLook.stamp)
            return 0;  // nothing was added to or taken from the folder since
    }
    const std::filesystem::path folder = FolderOf(target);
    int removed = 0;
    const std::uint32_t self = CurrentProcessId();
    const auto sweep = [&](const std::filesystem::path& name) {
        const std::optional<std::uint32_t> writer = TempWriterOf(target, name);
        // Our own are never in use between two writes: one write at a time.
        if (!writer || (*writer != self && ProcessIsRunning(*writer)))
            return;
        if (RemoveFile(folder / name))
            ++removed;
    };
#ifdef _WIN32
    // Only names of target's temporary files are asked for: the system
    // filters them (Windows names hold no wildcard), and a listing of the
    // whole folder costs several times more under Wine.
    const NameString name = target.filename().native();
    // The whole pattern in the long form where it needs it: a long name in a
    // short folder can pass MAX_PATH, and the search would find nothing.
    const std::wstring pattern =
        SystemPath(folder / (Base(name) + Text(".~vk") + Hex(NameHash(name)) + Text("*.tmp")))
            .native();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            sweep(std::filesystem::path(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
#else
    for (const FolderEntry& entry : ListFolder(folder)) {
        if (!entry.folder)
            sweep(entry.name);
    }
#endif
    return removed;
}

}  // namespace velkin
