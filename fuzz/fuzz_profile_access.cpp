// Fuzz target for profile-file access. The input is split into a file image
// and a write request: reading any key of any file must not fail, and after
// writing key K = V (forced, so that files that are not profiles are written
// too), K reads V as the editor reads it, and every line of the file but the
// edited or added ones is byte-identical.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/KeyText.h"
#include "profile/IniDocument.h"
#include "profile/ProfileAccess.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, so that runs side by side (a developer's
// beside CI, two checkouts, forked jobs) never write each other's file.
struct ScratchFolder {
    fs::path folder;
    ScratchFolder() {
        std::random_device seed;
        for (;;) {
            folder = fs::temp_directory_path() /
                     ("velkin-fuzz-" + std::to_string(seed()) + "-" + std::to_string(seed()));
            if (fs::create_directory(folder))
                break;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const std::string& ScratchPath() {
    static const ScratchFolder scratch;
    static const std::string path = (scratch.folder / "profile.plr").string();
    return path;
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

// Takes text up to the separator byte 0x1F, dropping what a name or value
// cannot hold (NUL, CR, LF).
std::string Field(std::string_view& rest) {
    const std::size_t end = rest.find('\x1F');
    std::string field(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    std::erase_if(field, [](char c) { return c == '\0' || c == '\r' || c == '\n'; });
    return field;
}

// What a read gives for a value written bare: outer blanks trimmed, then
// (unquote) one enclosing pair of identical quotes removed, as the platform
// reads a line.
std::string_view AsRead(std::string_view value, bool unquote) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!value.empty() && blank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && blank(value.back()))
        value.remove_suffix(1);
    if (unquote && value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::vector<std::string_view> Lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.push_back(bytes.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Layout: file bytes, 0x1E, section, 0x1F, key, 0x1F, value.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.rfind('\x1E');
    const std::string_view file = input.substr(0, split);
    std::string_view request =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    const std::string section = Field(request);
    const std::string key = Field(request);
    const std::string value = Field(request);

    const std::string& path = ScratchPath();
    // Put in place as a whole, by our own replacement: bytes that end inside
    // a line, just written by another program, would make a write wait for
    // that program to finish (a quarter of a second).
    std::string reason;
    Check(velkin::ProfileReplaceFile(std::filesystem::path(path), std::string(file), &reason).Ok(),
          "the file image is put in place");

    char buffer[velkin::kProfileBufferSize];
    const std::int32_t count = velkin::ProfileReadString(section.c_str(), key.c_str(), "***",
                                                         buffer, sizeof buffer, path.c_str());
    Check(count >= 0 && count < velkin::kProfileBufferSize && buffer[count] == '\0',
          "read count and terminator");
    (void)velkin::ProfileReadInt(section.c_str(), key.c_str(), 0, path.c_str());
    // A line without quotes or a comment is written bare, as the platform
    // writes it. The write takes the line's whole value, past a NUL a read
    // stops at: so does this look at it.
    const velkin::ini::Document image{std::string(file)};
    const std::optional<std::string_view> keyName = velkin::ini::NormalKeyName(key);
    const std::optional<std::string_view> whole =
        keyName ? image.WholeValue(velkin::ini::NormalSectionName(section), *keyName)
                : std::nullopt;
    // Read lazily (as a command that writes or reads a key reads its
    // file), the image finds, refuses and rewrites as the parse does.
    {
        const velkin::ini::Document lazy(std::string(file), velkin::ini::Reading::Lazy);
        Check(lazy.Usable() == image.Usable(), "a lazy read refuses what the parse refuses");
        Check(lazy.BytesShape() == image.BytesShape(), "a lazy read sees the parse's shape");
        if (keyName) {
            const std::string_view sectionName = velkin::ini::NormalSectionName(section);
            Check(lazy.RawValue(sectionName, *keyName) == image.RawValue(sectionName, *keyName),
                  "a lazy read finds the parse's value");
            Check(lazy.WholeValue(sectionName, *keyName) == whole,
                  "a lazy read finds the parse's whole value");
            const std::vector<velkin::ini::Document::Edit> edits = {{sectionName, *keyName, value}};
            const auto lazyRewrite = lazy.WithEdits(edits);
            const auto rewrite = image.WithEdits(edits);
            Check(lazyRewrite.has_value() == rewrite.has_value() &&
                      (!rewrite || lazyRewrite->bytes == rewrite->bytes),
                  "a lazy read rewrites as the parse does");
        }
    }
    const std::string_view old = whole ? whole->substr(0, whole->find_first_of("\r\n")) : "";
    const bool bare =
        !whole ||
        (old.find_first_of("\"'") == std::string::npos && old.find("//") == std::string::npos);

    velkin::ProfileWriteBatch batch{std::filesystem::path(path)};
    batch.Force();
    if (!batch.Set(section.c_str(), key.c_str(), value.c_str(), &reason) ||
        !batch.Commit(&reason)) {
        Check(!reason.empty(), "a failed write gives its reason");
        Check(Contents(path) == file, "a failed write leaves the file unchanged");
        return 0;
    }

    // Reading back: the line holds V, the editor reads V, and where the line
    // was bare the platform's read gives V as it reads a bare V.
    std::string raw;
    Check(
        velkin::ProfileReadRawValue(section.c_str(), key.c_str(), std::filesystem::path(path), raw),
        "the key written is found");
    const std::string_view trimmed = AsRead(value, false);
    Check(raw.find(trimmed) != std::string::npos, "the line holds V");
    if (value.find_first_of("\"'") == std::string::npos && trimmed == value)
        Check(velkin::SplitKeyText(velkin::UnquoteKeyText(raw)).value == value,
              "the editor reads V");
    if (bare) {
        const std::string_view expected = AsRead(value, true);
        std::string readBack(value.size() + 2, '\0');
        const std::int32_t n =
            velkin::ProfileReadString(section.c_str(), key.c_str(), "\x01missing", readBack.data(),
                                      static_cast<std::int32_t>(readBack.size()), path.c_str());
        Check(n == static_cast<std::int32_t>(expected.size()) &&
                  std::string_view(readBack.data(), expected.size()) == expected,
              "the value read is V");
    }

    // Every old line is still there in order; at most a new header and the
    // key's line were added, or one line replaced.
    const std::string after = Contents(path);
    std::string_view oldText = file;
    std::string_view newText = after;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (oldText.starts_with(kBom)) {
        Check(newText.starts_with(kBom), "the byte-order mark stays");
        oldText.remove_prefix(kBom.size());
        newText.remove_prefix(kBom.size());
    }
    const std::vector<std::string_view> before = Lines(oldText);
    const std::vector<std::string_view> now = Lines(newText);
    std::size_t i = 0;
    while (i < before.size() && i < now.size() && before[i] == now[i])
        ++i;
    std::size_t j = 0;
    while (j < before.size() - i && j < now.size() - i &&
           before[before.size() - 1 - j] == now[now.size() - 1 - j])
        ++j;
    const std::size_t removed = before.size() - i - j;
    const std::size_t added = now.size() - i - j;
    // A replaced line; an inserted key; an appended section; or the last
    // line given the line ending it lacked, plus the additions.
    Check(removed <= 1 && added <= 3, "only the edited line changes");
    if (removed == 1) {
        const std::string_view old = before[i];
        const bool lastLineEnded = i + 1 == before.size() && !old.empty() && old.back() != '\r' &&
                                   old.back() != '\n' && now[i].substr(0, old.size()) == old;
        const bool replaced = added == 1;
        Check(lastLineEnded || replaced, "a removed line was replaced or given its ending");
    }
    return 0;
}
