#pragma once
// Helpers shared by the profile-access tests: a scratch folder per test and
// byte-exact file contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "profile/ProfileAccess.h"

namespace velkin::testing {

// "prefix" followed by the number (GCC 12 warns falsely on "text" + string).
inline std::string Numbered(const char* prefix, long long number) {
    std::string text = prefix;
    text += std::to_string(number);
    return text;
}

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        m_folder = std::filesystem::temp_directory_path() /
                   ("velkin-profile-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A path inside the folder, as the 8-bit text the access functions take.
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    std::string Make(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        WriteBytes(path, bytes);
        return path;
    }

    static std::string Read(const std::string& path, const char* section, const char* key,
                            const char* def = "***", std::int32_t size = kProfileBufferSize,
                            std::int32_t* count = nullptr) {
        std::string buffer(static_cast<std::size_t>(size > 0 ? size : 1), '\xCC');
        const std::int32_t n =
            ProfileReadString(section, key, def, buffer.data(), size, path.c_str());
        if (count)
            *count = n;
        return std::string(buffer.c_str());
    }

    // The names in a folder (this test's own by default): what a write left.
    std::vector<std::string> FolderNames(const std::filesystem::path& folder = {}) const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(folder.empty() ? m_folder : folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_folder;
};

}  // namespace velkin::testing
