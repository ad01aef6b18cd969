#pragma once
// The names a user's profile may sit under, one row each: what every way
// into the program is tested with. ASCII; Western accents; Cyrillic; CJK; a
// character outside the Basic Multilingual Plane (a UTF-16 pair); letters
// with combining marks (decomposed); a path of about 300 characters.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct PathCase {
    const char* label;
    // The folder, relative to a test's scratch folder ('/' between folders).
    std::u8string folder;
    // Whether Windows-1252 holds every character of it: the code page of
    // this project's Wine, where the others are the names that fail through
    // the ANSI functions.
    bool inWindows1252;
};

const std::vector<PathCase>& PathCases();

// The case's folder under root, made (with the folders above it).
std::filesystem::path MakeCaseFolder(const std::filesystem::path& root, const PathCase& pathCase);

// The names in a folder (UTF-8), sorted. On Windows through the system's
// own listing in the long form: the standard library's lists another
// folder for a path longer than MAX_PATH.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

// A path as UTF-8 text (on Windows from UTF-16; natively its bytes).
std::string Utf8(const std::filesystem::path& path);
// UTF-8 text as a path.
std::filesystem::path PathOfUtf8(const std::string& text);

}  // namespace testsupport
