#pragma once
// Helpers shared by the profile-access tests: a scratch folder per test and
// byte-exact file contents.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "profile/ProfileAccess.h"

namespace velkin::testing {

// "prefix" followed by the number (GCC 12 warns falsely on "text" + string).
inline std::string Numbered(const char* prefix, long long number) {
    std::string text = prefix;
    text += std::to_string(number);
    return text;
}

// Each test in a scratch folder of its own.
class ScratchFolder : public ::testing::Test {
protected:
    // A path inside the folder, as the 8-bit text the access functions take.
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        testsupport::WriteBytes(path, bytes);
    }
    static std::string ReadBytes(const std::string& path) { return testsupport::ReadBytes(path); }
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

    // The names in this test's folder, or in a folder inside it: what a write left.
    std::vector<std::string> FolderNames(const std::string& subfolder = {}) const {
        return m_scratch.Names(subfolder);
    }

    testsupport::ScratchFolder m_scratch{"velkin-profile"};
    const std::filesystem::path& m_folder = m_scratch.Path();
};

}  // namespace velkin::testing
