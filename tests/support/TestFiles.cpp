#include "TestFiles.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

template <class Path>
std::string Read(const Path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
    do {
        m_path = fs::temp_directory_path() /
                 (std::string(prefix) + "-" + std::to_string(seed()) + std::to_string(seed()));
    } while (!fs::create_directories(m_path));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::vector<std::string> ScratchFolder::Names(std::string_view subfolder) const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(m_path / subfolder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
