#include "profile/ProfileAccess.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "profile/IniDocument.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPathLength = kProfileBufferSize - 1;
// Far beyond any profile; the offsets of a parsed file are 32-bit.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;
// Larger files are parsed again on each read instead of being kept.
constexpr std::uintmax_t kMaxCachedSize = std::uintmax_t{16} << 20;
constexpr std::size_t kMaxCachedFiles = 4;
// A file changed less than this before it was read may change again with the
// same size and time stamp (coarse file-system clocks, FAT's 2 s): such a
// copy is checked against the file's bytes on the next read.
constexpr auto kClockMargin = std::chrono::seconds(2);

// ---------------------------------------------------------------------------
// Paths and file state

// Paths arrive as 8-bit ANSI text. On Windows the standard library turns a
// char path into a wide one byte by byte (as Latin-1), which names another
// file than the ANSI functions do for bytes 0x80-0x9F and for any other code
// page; so the conversion goes through the C runtime with the ANSI code page
// selected for that moment (the editor has a single thread). Every file
// operation then uses this one path, so the read, the temporary file and the
// replacement always address the same file. Empty when the text does not
// convert.
std::optional<fs::path> ToPath(const char* path) {
#ifdef _WIN32
    const bool ascii = std::all_of(path, path + std::strlen(path),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return fs::path(path);
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    if (!std::setlocale(LC_CTYPE, ".ACP"))
        return std::nullopt;
    std::optional<fs::path> converted;
    const std::size_t length = std::mbstowcs(nullptr, path, 0);
    if (length != static_cast<std::size_t>(-1)) {
        std::wstring wide(length + 1, L'\0');
        std::mbstowcs(wide.data(), path, wide.size());
        wide.resize(length);
        converted = fs::path(wide);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return converted;
#else
    return fs::path(path);
#endif
}

struct Stamp {
    std::uintmax_t size = 0;
    fs::file_time_type mtime{};
    bool operator==(const Stamp&) const = default;
};

// Two metadata queries: the cheapest freshness check the standard library
// offers. Empty when the path is not a readable regular file.
std::optional<Stamp> StampOf(const fs::path& path) {
    std::error_code error;
    Stamp stamp;
    stamp.mtime = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    stamp.size = fs::file_size(path, error);
    if (error)
        return std::nullopt;
    return stamp;
}

enum class ReadStatus { Ok, Unreadable, TooLarge };

// Reads the whole file; `expectedSize` (from its metadata) lets the bytes
// land in one allocation, and a file that grew meanwhile is read to its end.
ReadStatus ReadAll(const fs::path& path, std::string& bytes, std::uintmax_t expectedSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ReadStatus::Unreadable;
    if (expectedSize == 0) {
        in.seekg(0, std::ios::end);
        const std::streamoff end = in.tellg();
        in.seekg(0, std::ios::beg);
        expectedSize = end > 0 ? static_cast<std::uintmax_t>(end) : 0;
        if (!in)
            return ReadStatus::Unreadable;
    }
    if (expectedSize > kMaxFileSize)
        return ReadStatus::TooLarge;
    bytes.resize(static_cast<std::size_t>(expectedSize));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() < expectedSize)
        return in.bad() ? ReadStatus::Unreadable : ReadStatus::Ok;
    char chunk[4096];
    for (;;) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        bytes.append(chunk, got);
        if (bytes.size() > kMaxFileSize)
            return ReadStatus::TooLarge;
        if (got < sizeof chunk)
            return in.bad() ? ReadStatus::Unreadable : ReadStatus::Ok;
    }
}

// ---------------------------------------------------------------------------
// The cache of parsed files

struct CachedFile {
    std::string path;
    std::shared_ptr<const ini::Document> doc;  // null: no readable file
    Stamp stamp;
    bool settled = false;  // changed long enough before it was read
    int pins = 0;          // live snapshot scopes
    std::uint64_t lastUse = 0;
};

struct Cache {
    std::mutex mutex;
    std::vector<CachedFile> files;
    std::uint64_t clock = 0;

    CachedFile* Find(std::string_view path) {
        for (CachedFile& file : files) {
            if (file.path == path) {
                file.lastUse = ++clock;
                return &file;
            }
        }
        return nullptr;
    }

    CachedFile& Slot(std::string_view path) {
        if (CachedFile* file = Find(path))
            return *file;
        if (files.size() >= kMaxCachedFiles) {
            auto victim = files.end();
            for (auto it = files.begin(); it != files.end(); ++it) {
                if (it->pins == 0 && (victim == files.end() || it->lastUse < victim->lastUse))
                    victim = it;
            }
            if (victim != files.end())
                files.erase(victim);
        }
        files.push_back(CachedFile{std::string(path), nullptr, {}, false, 0, ++clock});
        return files.back();
    }

    void Drop(std::string_view path) {
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const CachedFile& f) { return f.path == path && !f.pins; }),
                    files.end());
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::shared_ptr<const ini::Document> Parsed(std::string bytes, const CachedFile* previous) {
    if (previous && previous->doc && previous->doc->Bytes() == bytes)
        return previous->doc;
    return std::make_shared<const ini::Document>(std::move(bytes));
}

bool Settled(const Stamp& stamp, fs::file_time_type readStart) {
    return stamp.mtime + kClockMargin < readStart;
}

// The current parse of the file, or null when it cannot be read. Called with
// the cache locked.
std::shared_ptr<const ini::Document> Current(Cache& cache, const char* path) {
    CachedFile* cached = cache.Find(path);
    if (cached && cached->pins > 0)
        return cached->doc;
    const std::optional<fs::path> fsPath = ToPath(path);
    std::optional<Stamp> stamp = fsPath ? StampOf(*fsPath) : std::nullopt;
    if (!stamp || stamp->size > kMaxFileSize) {
        cache.Drop(path);
        return nullptr;
    }
    if (cached && cached->doc && cached->settled && cached->stamp == *stamp)
        return cached->doc;

    // Read until the stamps before and after the read agree, so that the
    // stamp kept belongs to the bytes kept.
    std::string bytes;
    fs::file_time_type readStart;
    for (int attempt = 0;; ++attempt) {
        readStart = fs::file_time_type::clock::now();
        if (ReadAll(*fsPath, bytes, stamp->size) != ReadStatus::Ok) {
            cache.Drop(path);
            return nullptr;
        }
        const std::optional<Stamp> after = StampOf(*fsPath);
        if (after && *after == *stamp && bytes.size() == stamp->size)
            break;
        if (!after || attempt == 3) {
            cache.Drop(path);
            return after ? std::make_shared<const ini::Document>(std::move(bytes)) : nullptr;
        }
        stamp = after;
    }
    auto doc = Parsed(std::move(bytes), cached);
    if (doc->Bytes().size() > kMaxCachedSize) {
        cache.Drop(path);
        return doc;
    }
    CachedFile& slot = cache.Slot(path);
    slot.doc = doc;
    slot.stamp = *stamp;
    slot.settled = Settled(*stamp, readStart);
    return doc;
}

// ---------------------------------------------------------------------------
// Writing

std::string Quoted(const char* path) {
    return std::string("\"") + path + "\"";
}

bool Fail(std::string* reason, std::string text) {
    if (reason)
        *reason = std::move(text);
    return false;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

fs::path TempPathBeside(const fs::path& target) {
    static std::mt19937_64 random{std::random_device{}()};
    static std::uint64_t counter = 0;
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%016llx%llu.tmp",
                  static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(++counter));
    fs::path temp = target;
    temp += suffix;
    return temp;
}

// Writes the bytes beside the file and then puts them in its place, so that
// the file holds either its old content or the new, never a part.
bool ReplaceFile(const char* path, const fs::path& fsPath, const std::string& bytes,
                 std::optional<fs::perms> perms, std::string* reason) {
    fs::path temp;
    std::ofstream out;
    // 64 random bits and a counter: no other file has that name.
    for (int attempt = 0; attempt < 3 && !out.is_open(); ++attempt) {
        temp = TempPathBeside(fsPath);
        out.open(temp, std::ios::binary | std::ios::trunc);
    }
    if (!out.is_open())
        return Fail(reason, "The file " + Quoted(path) +
                                " could not be saved: no temporary file could be created in its "
                                "folder.");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    const bool written = static_cast<bool>(out);
    out.close();
    std::error_code error;
    if (!written || out.fail()) {
        fs::remove(temp, error);
        return Fail(reason, "The file " + Quoted(path) +
                                " could not be saved: writing failed (the disk may be full).");
    }
#ifndef _WIN32
    // On Windows the mode holds only the read-only attribute, which a file
    // being written does not have: the new file already has the old mode.
    if (perms)
        fs::permissions(temp, *perms, fs::perm_options::replace, error);
#else
    (void)perms;
#endif
    fs::rename(temp, fsPath, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Fail(reason, "The file " + Quoted(path) + " could not be replaced (" +
                                error.message() + "); another program may be using it.");
    }
    return true;
}

// Why an edit can never be stored, or empty when it can.
std::string RefusedEdit(const char* section, const char* key, const char* value) {
    if (!section || !key)
        return "No section or key was named for the value.";
    if (!value)
        return "No value was given for the key.";
    if (HasLineBreak(section))
        return "The section name holds a line break, which a profile file cannot store.";
    if (HasLineBreak(key))
        return "The key name holds a line break, which a profile file cannot store.";
    if (HasLineBreak(value))
        return "The value holds a line break, which a profile file cannot store.";
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName)
        return "The key name " + Quoted(key) +
               " cannot be stored in a profile file: it would not be found again.";
    if (keyName->empty())
        return "The key name is empty: a line without a name before its '=' is no key.";
    return {};
}

bool Write(const std::vector<ini::Document::Edit>& edits, const char* path, std::string* reason) {
    if (!path || !*path)
        return Fail(reason, "No file was named for the value.");
    if (std::strlen(path) > kMaxPathLength)
        return Fail(reason, "The path of the file is longer than 511 characters.");
    const std::optional<fs::path> converted = ToPath(path);
    if (!converted)
        return Fail(reason, "The path " + Quoted(path) +
                                " holds characters that do not form a file name on this system.");
    const fs::path& fsPath = *converted;
    std::error_code error;
    const fs::file_status status = fs::status(fsPath, error);
    const bool exists = status.type() != fs::file_type::not_found;
    if (exists && error)
        return Fail(reason,
                    "The file " + Quoted(path) + " cannot be examined (" + error.message() + ").");
    std::optional<fs::perms> perms;
    std::string bytes;
    if (exists) {
        if (fs::is_directory(status))
            return Fail(reason, Quoted(path) + " is a folder, not a file.");
        if (!fs::is_regular_file(status))
            return Fail(reason, Quoted(path) + " is not an ordinary file.");
        // Judged by the mode or attribute, not by a failed open: an
        // administrator's program may open a read-only file for writing.
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            return Fail(reason, "The file " + Quoted(path) + " is read-only.");
        perms = status.permissions();
        switch (ReadAll(fsPath, bytes, 0)) {
            case ReadStatus::Ok:
                break;
            case ReadStatus::TooLarge:
                return Fail(reason, "The file " + Quoted(path) + " is too large to be a profile.");
            default:
                return Fail(reason, "The file " + Quoted(path) +
                                        " cannot be read; another program may be using it.");
        }
    } else {
        const fs::path folder = fsPath.parent_path();
        if (!folder.empty() && !fs::is_directory(folder, error))
            return Fail(reason, "The folder of the file " + Quoted(path) + " does not exist.");
    }

    Cache& cache = TheCache();
    std::shared_ptr<const ini::Document> doc = Parsed(std::move(bytes), cache.Find(path));
    if (doc->TextEncoding() == ini::Encoding::Utf16)
        return Fail(reason, "The file " + Quoted(path) +
                                " is stored as UTF-16 text, which this editor cannot change "
                                "without damaging it.");
    // Written bare, as the platform writes it: the game reads the line as
    // the platform does, so outer blanks and one enclosing quote pair are its.
    std::optional<std::string> updated = doc->WithEdits(edits);
    if (!updated)
        return true;  // already stored: the file is left as it is
    // A key written at the very start of a file must not turn its first bytes
    // into a byte-order mark: the file would then read as another text and
    // the key itself could not be found again.
    if (ini::DetectEncoding(*updated) != doc->TextEncoding())
        return Fail(reason, "A key name cannot be written at the start of the file " +
                                Quoted(path) +
                                ": its first bytes would read as a byte-order mark.");
    if (!ReplaceFile(path, fsPath, *updated, perms, reason)) {
        cache.Drop(path);
        return false;
    }

    if (updated->size() > kMaxCachedSize) {
        cache.Drop(path);
        return true;
    }
    // The file has just changed, so its stamp proves nothing: the next read
    // outside a snapshot reads the file again and keeps this parse if the
    // bytes are still these.
    CachedFile& slot = cache.Slot(path);
    slot.doc = std::make_shared<const ini::Document>(std::move(*updated));
    slot.stamp = Stamp{};
    slot.settled = false;
    return true;
}

// ---------------------------------------------------------------------------
// Reading

std::int32_t PlaceText(std::string_view text, char* buffer, std::int32_t bufferSize) {
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(bufferSize - 1));
    if (count > 0)
        std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<std::int32_t>(count);
}

std::int32_t PlaceDefault(const char* defaultValue, char* buffer, std::int32_t bufferSize) {
    std::string_view text = defaultValue ? defaultValue : "";
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return PlaceText(text, buffer, bufferSize);
}

// The stored value as a read returns it, or none. Called with the cache locked.
std::optional<std::string> Lookup(Cache& cache, const char* section, const char* key,
                                  const char* path, bool unquote = true) {
    if (!section || !key || !path || std::strlen(path) > kMaxPathLength)
        return std::nullopt;
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName)
        return std::nullopt;
    const std::shared_ptr<const ini::Document> doc = Current(cache, path);
    if (!doc)
        return std::nullopt;
    const std::optional<std::string_view> raw =
        doc->RawValue(ini::NormalSectionName(section), *keyName);
    if (!raw)
        return std::nullopt;
    return std::string(unquote ? ini::Unquote(*raw) : *raw);
}

std::int32_t ParseProfileInt(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0') {
        const char prefix = text[i + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10)
            i += 2;
    }
    std::uint32_t number = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        if (digit >= base)
            break;
        number = number * base + digit;  // wraps at 32 bits, as the platform does
    }
    if (negative)
        number = 0u - number;
    return static_cast<std::int32_t>(number);
}

std::int32_t ReadString(const char* section, const char* key, const char* defaultValue,
                        char* buffer, std::int32_t bufferSize, const char* path, bool unquote) {
    if (!buffer || bufferSize <= 0)
        return 0;
    try {
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        if (std::optional<std::string> value = Lookup(cache, section, key, path, unquote))
            return PlaceText(*value, buffer, bufferSize);
    } catch (const std::exception&) {
        // Out of memory or a file-system failure: the key reads as absent.
    }
    return PlaceDefault(defaultValue, buffer, bufferSize);
}

}  // namespace

std::int32_t ProfileReadString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, std::int32_t bufferSize, const char* path) {
    return ReadString(section, key, defaultValue, buffer, bufferSize, path, true);
}

std::int32_t ProfileReadRawString(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, std::int32_t bufferSize, const char* path) {
    return ReadString(section, key, defaultValue, buffer, bufferSize, path, false);
}

std::int32_t ProfileReadInt(const char* section, const char* key, std::int32_t defaultValue,
                            const char* path) {
    try {
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        const std::optional<std::string> value = Lookup(cache, section, key, path);
        if (!value || value->empty())
            return defaultValue;
        return ParseProfileInt(*value);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

bool ProfileWriteString(const char* section, const char* key, const char* value, const char* path,
                        std::string* reason) {
    ProfileWriteBatch batch(path ? path : "");
    return batch.Set(section, key, value, reason) && batch.Commit(reason);
}

ProfileWriteBatch::ProfileWriteBatch(std::string path) : m_path(std::move(path)) {}

bool ProfileWriteBatch::Set(const char* section, const char* key, const char* value,
                            std::string* reason) {
    const std::string refused = RefusedEdit(section, key, value);
    if (!refused.empty())
        return Fail(reason, refused);
    m_edits.push_back({std::string(ini::NormalSectionName(section)),
                       std::string(*ini::NormalKeyName(key)), value});
    return true;
}

bool ProfileWriteBatch::Commit(std::string* reason) const {
    try {
        std::vector<ini::Document::Edit> edits;
        edits.reserve(m_edits.size());
        for (const Edit& edit : m_edits)
            edits.push_back({edit.section, edit.key, edit.value});
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        return Write(edits, m_path.c_str(), reason);
    } catch (const std::bad_alloc&) {
        return Fail(reason, "There is not enough memory to save the file.");
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be saved: ") + e.what() + ".");
    }
}

bool ProfileReadFile(const char* path, std::string& bytes, std::string* reason) {
    try {
        if (!path || !*path || std::strlen(path) > kMaxPathLength)
            return Fail(reason, "No file or too long a path was named.");
        const std::optional<fs::path> fsPath = ToPath(path);
        std::error_code error;
        if (!fsPath || !fs::is_regular_file(*fsPath, error))
            return Fail(reason, "The file " + Quoted(path) + " does not exist or is not a file.");
        switch (ReadAll(*fsPath, bytes, 0)) {
            case ReadStatus::Ok:
                return true;
            case ReadStatus::TooLarge:
                return Fail(reason, "The file " + Quoted(path) + " is too large to be a profile.");
            default:
                return Fail(reason, "The file " + Quoted(path) + " cannot be read.");
        }
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be read: ") + e.what() + ".");
    }
}

bool ProfileReplaceFile(const char* path, const std::string& bytes, std::string* reason) {
    try {
        if (!path || !*path || std::strlen(path) > kMaxPathLength)
            return Fail(reason, "No file or too long a path was named.");
        const std::optional<fs::path> fsPath = ToPath(path);
        if (!fsPath)
            return Fail(reason, "The path " + Quoted(path) +
                                    " holds characters that do not form a file name on this "
                                    "system.");
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        std::error_code error;
        const fs::file_status status = fs::status(*fsPath, error);
        std::optional<fs::perms> perms;
        if (fs::exists(status)) {
            if (!fs::is_regular_file(status))
                return Fail(reason, Quoted(path) + " is not an ordinary file.");
            if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
                return Fail(reason, "The file " + Quoted(path) + " is read-only.");
            perms = status.permissions();
        }
        const bool replaced = ReplaceFile(path, *fsPath, bytes, perms, reason);
        cache.Drop(path);
        return replaced;
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be saved: ") + e.what() + ".");
    }
}

ProfileSnapshot::ProfileSnapshot(const char* path) : m_path(path ? path : "") {
    try {
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        if (m_path.empty() || m_path.size() > kMaxPathLength)
            return;
        std::shared_ptr<const ini::Document> doc = Current(cache, m_path.c_str());
        CachedFile& slot = cache.Slot(m_path);
        slot.doc = std::move(doc);
        ++slot.pins;
        m_pinned = true;
    } catch (const std::exception&) {
        m_pinned = false;  // reads then check the file each time
    }
}

ProfileSnapshot::~ProfileSnapshot() {
    if (!m_pinned)
        return;
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (CachedFile* file = cache.Find(m_path)) {
        if (--file->pins == 0 && (!file->doc || file->doc->Bytes().size() > kMaxCachedSize))
            cache.Drop(m_path);
    }
}

}  // namespace velkin
