#pragma once
// What every test program needs of files: a scratch folder of its own, the
// exact bytes of a file, and the path of a file of the project's source tree
// (the samples, the tests' data) as the test's own system names it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The whole file, byte for byte; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// The file made to hold exactly these bytes.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
// The same for a path given as 8-bit text, opened as the program's own
// ANSI file functions open it (on Windows not the same file as the text
// made into a path, for bytes beyond ASCII).
std::string ReadBytes(const std::string& path);
std::string ReadBytes(const char* path);
void WriteBytes(const std::string& path, std::string_view bytes);
void WriteBytes(const char* path, std::string_view bytes);

// A path relative to the project's top folder, e.g. "samples/Player.plr".
// Under Wine the Unix path is reached through drive Z:.
std::filesystem::path SourcePath(std::string_view relative);

#ifdef _WIN32
// The long form of a full Windows path ("\\?\C:\..."), which the system
// takes at any length.
std::filesystem::path LongForm(const std::filesystem::path& full);
// What the folder holds, through FindFirstFileW in the long form (the
// standard library's listing fails on a path longer than MAX_PATH).
std::vector<std::filesystem::path> ListLongForm(const std::filesystem::path& folder);
#endif

// A new folder under the system's temporary folder, with a name no other
// test program or run uses; removed with everything in it at the end (read-
// only marks first taken off, so that nothing a test protected stays).
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix = "velkin-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }
    // The names directly inside the folder (or one of its subfolders), sorted.
    std::vector<std::string> Names(std::string_view subfolder = {}) const;

private:
    std::filesystem::path m_path;
};

}  // namespace testsupport
