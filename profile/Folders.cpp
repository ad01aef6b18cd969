/*
 * Lists, creates and removes on disk, through the wide system calls on Windows and std::filesystem
 * elsewhere. Errors are folded into an empty or shortened list or a false. Both MakeFolders judge
 * success by examining the path afterwards, not by what the creating call returned.
 */
#include "profile/Folders.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <system_error>

#include "profile/FileRead.h"
#include "profile/LongPath.h"

namespace velkin {

#ifdef _WIN32

std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) {
    std::vector<FolderEntry> entries;
    const std::wstring pattern = SystemPath(folder).native() + L"\\*";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    // The opening call has already filled found with the first entry, so it is handled before
    // asking for the next.
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        entries.push_back({std::filesystem::path(found.cFileName),
                           (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

bool MakeFolders(const std::filesystem::path& folder) {
    if (Examine(folder).kind == FileKind::Folder)
        return true;
    const std::filesystem::path parent = folder.parent_path();
    // Recursion ends at an existing folder, a bare relative name (empty parent) or a root, which
    // is its own parent. With only a present, a\b\c makes b, then c.
    if (!parent.empty() && parent != folder && !MakeFolders(parent))
        return false;
    // The result is ignored because this also fails when another program has just made the folder,
    // which still counts as success.
    CreateDirectoryW(SystemPath(folder).c_str(), nullptr);
    return Examine(folder).kind == FileKind::Folder;
}

bool RemoveFile(const std::filesystem::path& file) {
    return DeleteFileW(SystemPath(file).c_str()) != FALSE;
}

#else

std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // Kept apart from error, so an entry whose type can't be read is listed as no folder and
        // the loop goes on.
        std::error_code ignored;
        entries.push_back({entry->path().filename(), entry->is_directory(ignored)});
    }
    return entries;
}

bool MakeFolders(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return Examine(folder).kind == FileKind::Folder;
}

bool RemoveFile(const std::filesystem::path& file) {
    std::error_code ignored;
    // remove would also delete an empty folder, so folders are ruled out first.
    return Examine(file).kind != FileKind::Folder && std::filesystem::remove(file, ignored);
}

#endif

}  // namespace velkin
