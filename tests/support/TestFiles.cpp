/*
 * Reads and writes whole files in binary, locates files of the source tree, and manages a scratch
 * folder that exists as long as its object. On Windows, listing and removal go through the wide
 * system functions with paths put in the long form, so deep trees can be cleaned up as well;
 * elsewhere std::filesystem does the work. Cleanup in the destructors ignores failures.
 */
#include "TestFiles.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Path stays a template parameter so that the stream opens the very type the caller gave: an 8-bit
// string is not turned into a path on the way.
template <class Path>
std::string Read(const Path& path) {
    // Opened at the end, so that tellg gives the size for the buffer.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Keeps only what was really read, should the read come up short.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

template <class Path>
void Write(const Path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

std::string ReadBytes(const fs::path& path) {
    return Read(path);
}
std::string ReadBytes(const std::string& path) {
    return Read(path);
}
std::string ReadBytes(const char* path) {
    return Read(std::string(path));
}
void WriteBytes(const fs::path& path, std::string_view bytes) {
    Write(path, bytes);
}
void WriteBytes(const std::string& path, std::string_view bytes) {
    Write(path, bytes);
}
void WriteBytes(const char* path, std::string_view bytes) {
    Write(std::string(path), bytes);
}

fs::path SourcePath(std::string_view relative) {
#ifdef _WIN32
    return fs::path(std::string("Z:") + VELKIN_SOURCE_DIR) / relative;
#else
    return fs::path(VELKIN_SOURCE_DIR) / relative;
#endif
}

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::random_device seed;
    // create_directories returns false for a folder that already exists, so a name in use leads to
    // another draw; other failures throw.
    do {
        m_path = fs::temp_directory_path() /
                 (std::string(prefix) + "-" + std::to_string(seed()) + std::to_string(seed()));
    } while (!fs::create_directories(m_path));
}

#ifdef _WIN32
fs::path LongForm(const fs::path& full) {
    std::wstring text = full.native();
    // The system does not convert '/' in a path with the long prefix, so it is done here.
    std::replace(text.begin(), text.end(), L'/', L'\\');
    // Must come before the test for a network path, since this prefix also begins with two
    // backslashes.
    if (text.rfind(L"\\\\?\\", 0) == 0)
        return fs::path(text);
    // For example, \\server\share\a becomes \\?\UNC\server\share\a.
    if (text.rfind(L"\\\\", 0) == 0)
        return fs::path(L"\\\\?\\UNC\\" + text.substr(2));
    return fs::path(L"\\\\?\\" + text);
}

std::vector<fs::path> ListLongForm(const fs::path& folder) {
    std::vector<fs::path> entries;
    const std::wstring pattern = LongForm(folder).native() + L"\\*";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::wstring name = found.cFileName;
        // Entries are built on the folder as given, not on its long form, so callers that need the
        // prefix apply LongForm again, as RemoveTree does.
        if (name != L"." && name != L"..")
            entries.push_back(folder / name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

namespace {

// Removes the tree in the long form, read-only marks first.
void RemoveTree(const fs::path& path) {
    const std::wstring target = LongForm(path).native();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    SetFileAttributesW(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // Contents go first, because RemoveDirectoryW takes only an empty folder. The list is
        // complete and its search handle closed before anything is deleted.
        for (const fs::path& entry : ListLongForm(path))
            RemoveTree(entry);
        RemoveDirectoryW(target.c_str());
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(target.c_str());  // a link to a folder: the link only
    } else {
        DeleteFileW(target.c_str());
    }
}

}  // namespace

ScratchFolder::~ScratchFolder() {
    RemoveTree(m_path);
}
#else
ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // A folder is visited before the iterator enters it, so the rights added here already apply
    // when its contents are listed.
    for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}
#endif

std::vector<std::string> ScratchFolder::Names(std::string_view subfolder) const {
    std::vector<std::string> names;
    std::error_code ignored;
    // A subfolder that cannot be opened gives an empty list, because the iterator then equals the
    // end.
    for (const auto& entry : fs::directory_iterator(m_path / subfolder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
