/*
 * Supplies the folder names that path tests run through, makes such a folder under a given root,
 * and lists what a folder holds as sorted UTF-8 names. Paths become text and text becomes paths
 * through char8_t strings, so the conversion does not depend on the system's code page. Creating
 * and listing both drop their error codes: a failure shows up as an absent folder or a shorter
 * list.
 */
#include "PathCases.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <system_error>

#include "TestFiles.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Five folders of 59 characters each: with the scratch folder and the file's
// name, well past the 260 of MAX_PATH.
std::u8string LongFolder() {
    // Each name is 19 characters of text and 40 of x; five of them with four separators come to
    // 299 characters.
    std::u8string folder;
    for (int i = 0; i < 5; ++i) {
        if (!folder.empty())
            folder += u8"/";
        folder += u8"Очень длинный путь " + std::u8string(40, u8'x');
    }
    return folder;
}

}  // namespace

const std::vector<PathCase>& PathCases() {
    static const std::vector<PathCase> cases = {
        {"ASCII", u8"Plain Profiles", true},
        {"Western accents", u8"Café Ñandú Öl", true},
        {"Cyrillic", u8"Жора Петров", false},
        {"CJK", u8"李小龍 プロフィール", false},
        {"outside the BMP", u8"Fast 😀 Lap", false},
        {"combining marks", u8"Zoe\u0308 Rene\u0301e", false},
        {"about 300 characters", LongFolder(), false},
    };
    return cases;
}

fs::path MakeCaseFolder(const fs::path& root, const PathCase& pathCase) {
    // The table separates folders with '/'; make_preferred turns that into a backslash on Windows.
    const fs::path folder = (root / fs::path(pathCase.folder)).make_preferred();
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    for (const fs::path& entry : ListLongForm(folder))
        names.push_back(Utf8(entry.filename()));
#else
    std::error_code ignored;
    // increment with an error code, unlike ++, reports a failure without throwing, and the loop
    // then stops.
    for (fs::directory_iterator entry(folder, ignored), end; !ignored && entry != end;
         entry.increment(ignored))
        names.push_back(Utf8(entry->path().filename()));
#endif
    std::sort(names.begin(), names.end());
    return names;
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path PathOfUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

}  // namespace testsupport
