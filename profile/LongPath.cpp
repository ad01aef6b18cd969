/*
 * Rewrites Windows paths into the "\\?\" form, which the system takes literally, without resolving
 * dots or turning slashes. That work is therefore done here on the text alone: a relative path is
 * first completed from the current folder, then its names are cleaned and joined again behind the
 * prefix. SystemPath applies this only to paths that reach kLongPathFrom, and returns others, and
 * paths on other platforms, unchanged.
 */
#include "profile/LongPath.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <vector>

namespace velkin {
namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

wchar_t Upper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// "C:\..." or "C:/...".
bool HasDriveRoot(std::wstring_view path) {
    return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2]);
}

// "\\server..." (not "\\?\" or "\\.\", which the caller looked at first).
bool IsShare(std::wstring_view path) {
    return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

bool IsFull(std::wstring_view path) {
    return HasDriveRoot(path) || IsShare(path);
}

// The next name of a path, separators before it skipped.
std::wstring_view NextName(std::wstring_view& rest) {
    // Moves rest past the returned name, so repeated calls walk the path: "\a\b" gives "a" and
    // leaves "\b". The result is empty once only separators remain.
    while (!rest.empty() && IsSeparator(rest.front()))
        rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end]))
        ++end;
    const std::wstring_view name = rest.substr(0, end);
    rest.remove_prefix(end);
    return name;
}

// The drive ("C:") or share ("\\server\share") a full path starts with.
std::wstring_view RootOf(std::wstring_view full) {
    if (HasDriveRoot(full))
        return full.substr(0, 2);
    // Two names are consumed only to measure what is left: for "\\server\share\x" the remainder is
    // "\x", and cutting it off gives "\\server\share".
    std::wstring_view rest = full.substr(2);
    NextName(rest);
    NextName(rest);
    return full.substr(0, full.size() - rest.size());
}

// A current folder given in the long form, in the usual one.
std::wstring Usual(std::wstring_view folder) {
    // The UNC test must come before the shorter prefix, which matches too and would leave
    // "UNC\server\..." with no root.
    if (folder.size() >= 8 && folder.substr(0, 8) == L"\\\\?\\UNC\\")
        return L"\\\\" + std::wstring(folder.substr(8));
    if (folder.size() >= 4 && folder.substr(0, 4) == L"\\\\?\\")
        return std::wstring(folder.substr(4));
    return std::wstring(folder);
}

// A full path ("C:\..." or "\\server\share\...") in the long form.
std::wstring FromFull(std::wstring_view full) {
    std::wstring result = L"\\\\?\\";
    std::wstring_view rest;
    if (HasDriveRoot(full)) {
        // One case for the drive letter, so "c:\a" and "C:\a" give the same text.
        result += Upper(full[0]);
        result += L':';
        rest = full.substr(2);
    } else {
        rest = full.substr(2);
        const std::wstring_view server = NextName(rest);
        const std::wstring_view share = NextName(rest);
        result.append(L"UNC\\").append(server).append(L"\\").append(share);
    }
    // Noted before the loop, which consumes rest.
    const bool endsInSeparator = !rest.empty() && IsSeparator(rest.back());
    std::vector<std::wstring_view> names;
    while (!rest.empty()) {
        std::wstring_view name = NextName(rest);
        if (name.empty() || name == L".")
            continue;
        // The root is not among the names, so ".." cannot climb above it: "C:\a\..\..\b" ends as
        // "\\?\C:\b".
        if (name == L"..") {
            if (!names.empty())
                names.pop_back();
            continue;
        }
        // The final name loses its whole run of dots and spaces ("b. ." becomes "b"). A name
        // followed by a separator loses just a single dot: "dir." becomes "dir", while "dir.."
        // stays.
        const bool last = rest.find_first_not_of(L"\\/") == std::wstring_view::npos;
        if (last && !endsInSeparator) {
            while (!name.empty() && (name.back() == L'.' || name.back() == L' '))
                name.remove_suffix(1);
        } else if (name.size() >= 2 && name.back() == L'.' && name[name.size() - 2] != L'.') {
            name.remove_suffix(1);
        }
        // A final name of dots alone, such as "...", is empty by now and is dropped.
        if (!name.empty())
            names.push_back(name);
    }
    // Joining with backslashes replaces any '/' and any repeated separators; a trailing separator
    // after a name is not kept.
    for (const std::wstring_view name : names)
        result.append(L"\\").append(name);
    if (names.empty())
        result += L'\\';  // the root itself: "\\?\C:\"
    return result;
}

}  // namespace

std::wstring LongPathForm(std::wstring_view path, std::wstring_view currentFolder) {
    // Already prefixed paths go back untouched. This must precede IsFull, which would take "\\?\"
    // for a share.
    if (path.size() >= 4 && path[0] == L'\\' && path[1] == L'\\' &&
        (path[2] == L'?' || path[2] == L'.') && path[3] == L'\\')
        return std::wstring(path);
    if (IsFull(path))
        return FromFull(path);
    const std::wstring current = Usual(currentFolder);
    // Without a full current folder there is nothing to complete the path from, so it is returned
    // as given.
    if (!IsFull(current))
        return std::wstring(path);
    std::wstring full;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
        // "C:name": from the current folder when it is on that drive, else
        // from the drive's root (the system's other drives' folders are not
        // known here).
        const bool sameDrive = HasDriveRoot(current) && Upper(current[0]) == Upper(path[0]);
        // With current folder "C:\w", "c:a" becomes "C:\w\a" and "D:a" becomes "D:\a".
        full = sameDrive ? current + L"\\" : std::wstring(path.substr(0, 2)) + L"\\";
        full.append(path.substr(2));
    } else if (!path.empty() && IsSeparator(path[0])) {
        // A leading separator means the root of the current drive or share: "\a" from "\\s\h\w"
        // gives "\\s\h\a".
        full = std::wstring(RootOf(current)).append(path);
    } else {
        full = current + L"\\" + std::wstring(path);
    }
    return IsFull(full) ? FromFull(full) : std::wstring(path);
}

std::filesystem::path SystemPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& text = path.native();
    if (text.size() >= 4 && text[0] == L'\\' && text[1] == L'\\' &&
        (text[2] == L'?' || text[2] == L'.') && text[3] == L'\\')
        return path;
    if (IsFull(text)) {
        if (text.size() < kLongPathFrom)
            return path;
        // The empty current folder is never looked at, because a full path is converted before it
        // is needed.
        return std::filesystem::path(LongPathForm(text, {}));
    }
    // Asked with no buffer, the call returns the size needed including the closing NUL; the second
    // call returns the length without it.
    std::wstring current(GetCurrentDirectoryW(0, nullptr), L'\0');
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    // Zero is a failure; a length not below the buffer size means the folder changed to a longer
    // one between the calls. Either way the path stays as it was.
    if (length == 0 || length >= current.size())
        return path;
    current.resize(length);
    // The 1 counts the separator that joins folder and path.
    if (current.size() + 1 + text.size() < kLongPathFrom)
        return path;
    return std::filesystem::path(LongPathForm(text, current));
#else
    return path;
#endif
}

}  // namespace velkin
