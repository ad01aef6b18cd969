#include "profile/ProfileAccess.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "profile/AtomicReplace.h"
#include "profile/FileRead.h"
#include "profile/IniDocument.h"
#include "profile/ParseCache.h"
#include "profile/PathText.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPathLength = kProfileBufferSize - 1;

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

std::string TooLarge(const char* path) {
    return "The file " + Quoted(path) + " is too large to be a profile.";
}

// The path the text names, or none with the reason.
std::optional<fs::path> CheckedPath(const char* path, std::string* reason) {
    if (!path || !*path) {
        Fail(reason, "No file was named.");
        return std::nullopt;
    }
    if (std::strlen(path) > kMaxPathLength) {
        Fail(reason, "The path of the file is longer than 511 characters.");
        return std::nullopt;
    }
    std::optional<fs::path> native = NativePath(path);
    if (!native)
        Fail(reason, "The path " + Quoted(path) +
                         " holds characters that do not form a file name on this system.");
    return native;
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

// Where a write lands and on what it builds: the file the path finally names
// (links followed) and its image as it is now.
struct WriteBase {
    fs::path target;
    std::shared_ptr<ini::Document> doc;
};

std::optional<WriteBase> BaseForWrite(ParseCache& cache, const char* path, std::string* reason) {
    const std::optional<fs::path> native = CheckedPath(path, reason);
    if (!native)
        return std::nullopt;
    WriteBase base{FinalTarget(*native), nullptr};
    const FileFacts facts = Examine(base.target);
    switch (facts.kind) {
        case FileKind::Folder:
            Fail(reason, Quoted(path) + " is a folder, not a file.");
            return std::nullopt;
        case FileKind::Other:
            Fail(reason, Quoted(path) + " is not an ordinary file.");
            return std::nullopt;
        case FileKind::Unreachable:
            Fail(reason, "The file " + Quoted(path) +
                             " cannot be examined; its folder may not be readable.");
            return std::nullopt;
        case FileKind::Missing: {
            const fs::path folder = base.target.parent_path();
            if (!folder.empty() && Examine(folder).kind != FileKind::Folder) {
                Fail(reason, "The folder of the file " + Quoted(path) + " does not exist.");
                return std::nullopt;
            }
            base.doc = std::make_shared<ini::Document>(std::string());
            return base;
        }
        case FileKind::Regular:
            break;
    }
    if (facts.readOnly) {
        Fail(reason, "The file " + Quoted(path) + " is read-only.");
        return std::nullopt;
    }
    const Look look = cache.CurrentForWrite(path, base.target, facts);
    switch (look.status) {
        case LookStatus::Ok:
            base.doc = look.doc;
            return base;
        case LookStatus::TooLarge:
            Fail(reason, TooLarge(path));
            return std::nullopt;
        case LookStatus::Missing:
        case LookStatus::Unreadable:
            break;
    }
    Fail(reason, "The file " + Quoted(path) + " cannot be read; another program may be using it.");
    return std::nullopt;
}

bool Write(const std::vector<ini::Document::Edit>& edits, const char* path, bool durable,
           std::string* reason) {
    ParseCache& cache = ParseCache::Instance();
    std::optional<WriteBase> base = BaseForWrite(cache, path, reason);
    if (!base)
        return false;
    const ini::Document& doc = *base->doc;
    if (doc.TextEncoding() == ini::Encoding::Utf16)
        return Fail(reason, "The file " + Quoted(path) +
                                " is stored as UTF-16 text, which this editor cannot change "
                                "without damaging it.");
    // Written bare, as the platform writes it: the game reads the line as
    // the platform does, so outer blanks and one enclosing quote pair are its.
    std::optional<ini::Document::Rewrite> rewrite = doc.WithEdits(edits);
    if (!rewrite)
        return true;  // already stored: the file is left as it is
    // A key written at the very start of a file must not turn its first bytes
    // into a byte-order mark: the file would then read as another text and
    // the key itself could not be found again.
    if (ini::DetectEncoding(rewrite->bytes) != doc.TextEncoding())
        return Fail(reason, "A key name cannot be written at the start of the file " +
                                Quoted(path) +
                                ": its first bytes would read as a byte-order mark.");
    if (rewrite->bytes.size() > kMaxProfileSize)
        return Fail(reason, TooLarge(path));

    FileStamp after;
    std::string failure;
    ReplaceOptions options;
    options.durable = durable;
    if (!ReplaceFileContent(base->target, rewrite->bytes, options, after, failure)) {
        cache.Drop(path);
        return Fail(reason, "The file " + Quoted(path) + " could not be saved: " + failure);
    }
    // The image follows the file without a new parse where only lines changed.
    base->doc->Adopt(std::move(*rewrite));
    if (base->doc->Usable())
        cache.Store(path, std::move(base->doc), after);
    else
        cache.Drop(path);
    return true;
}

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

// The stored value as it stands (blanks trimmed, quotes kept), or none. The
// text lies in `look`'s image: valid while the caller holds the look and the
// cache's lock; nothing is copied, so a read costs no allocation.
std::optional<std::string_view> Lookup(ParseCache& cache, const char* section, const char* key,
                                       const char* path, Look& look) {
    if (!section || !key || !path || !*path || std::strlen(path) > kMaxPathLength)
        return std::nullopt;
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName)
        return std::nullopt;
    if (std::optional<Look> pinned = cache.Pinned(path)) {
        look = std::move(*pinned);
    } else {
        const std::optional<fs::path> native = NativePath(path);
        if (!native)
            return std::nullopt;
        look = cache.Current(path, *native);
    }
    if (look.status != LookStatus::Ok)
        return std::nullopt;
    return look.doc->RawValue(ini::NormalSectionName(section), *keyName);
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
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        Look look;
        if (const std::optional<std::string_view> value = Lookup(cache, section, key, path, look)) {
            // Quotes go before the cut: a long quoted value gives the first
            // characters inside them.
            return PlaceText(unquote ? ini::Unquote(*value) : *value, buffer, bufferSize);
        }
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

bool ProfileReadRawValue(const char* section, const char* key, const char* path,
                         std::string& value) {
    try {
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        Look look;
        const std::optional<std::string_view> found = Lookup(cache, section, key, path, look);
        if (!found)
            return false;
        value.assign(*found);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::int32_t ProfileReadInt(const char* section, const char* key, std::int32_t defaultValue,
                            const char* path) {
    try {
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        Look look;
        const std::optional<std::string_view> value = Lookup(cache, section, key, path, look);
        if (!value || value->empty())
            return defaultValue;
        return ParseProfileInt(ini::Unquote(*value));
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
    const std::string_view sectionName = ini::NormalSectionName(section);
    const std::string_view keyName = *ini::NormalKeyName(key);
    const std::string_view text = value;
    m_text.append(sectionName).append(keyName).append(text);
    m_edits.push_back({static_cast<std::uint32_t>(sectionName.size()),
                       static_cast<std::uint32_t>(keyName.size()),
                       static_cast<std::uint32_t>(text.size())});
    return true;
}

bool ProfileWriteBatch::Commit(std::string* reason, bool durable) const {
    try {
        std::vector<ini::Document::Edit> edits;
        edits.reserve(m_edits.size());
        std::string_view text = m_text;
        for (const Edit& edit : m_edits) {
            edits.push_back({text.substr(0, edit.section), text.substr(edit.section, edit.key),
                             text.substr(edit.section + edit.key, edit.value)});
            text.remove_prefix(edit.section + edit.key + edit.value);
        }
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        return Write(edits, m_path.c_str(), durable, reason);
    } catch (const std::bad_alloc&) {
        return Fail(reason, "There is not enough memory to save the file.");
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be saved: ") + e.what() + ".");
    }
}

bool ProfileReadFile(const char* path, std::string& bytes, std::string* reason) {
    try {
        const std::optional<fs::path> native = CheckedPath(path, reason);
        if (!native)
            return false;
        FileStamp stamp;
        switch (ReadWholeFile(*native, bytes, stamp)) {
            case ReadResult::Ok:
                return true;
            case ReadResult::TooLarge:
                return Fail(reason, TooLarge(path));
            case ReadResult::Missing:
                return Fail(reason, "The file " + Quoted(path) + " does not exist.");
            case ReadResult::Unreadable:
                break;
        }
        return Fail(reason, "The file " + Quoted(path) + " cannot be read.");
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be read: ") + e.what() + ".");
    }
}

bool ProfileReplaceFile(const char* path, const std::string& bytes, std::string* reason) {
    try {
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        const std::optional<fs::path> native = CheckedPath(path, reason);
        if (!native)
            return false;
        const fs::path target = FinalTarget(*native);
        const FileFacts facts = Examine(target);
        if (facts.kind == FileKind::Folder || facts.kind == FileKind::Other)
            return Fail(reason, Quoted(path) + " is not an ordinary file.");
        if (facts.kind == FileKind::Regular && facts.readOnly)
            return Fail(reason, "The file " + Quoted(path) + " is read-only.");
        if (bytes.size() > kMaxProfileSize)
            return Fail(reason, TooLarge(path));
        cache.Drop(path);
        FileStamp after;
        std::string failure;
        if (!ReplaceFileContent(target, bytes, ReplaceOptions{}, after, failure))
            return Fail(reason, "The file " + Quoted(path) + " could not be saved: " + failure);
        return true;
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be saved: ") + e.what() + ".");
    }
}

ProfileSnapshot::ProfileSnapshot(const char* path) : m_path(path ? path : "") {
    try {
        if (m_path.empty() || m_path.size() > kMaxPathLength)
            return;
        const std::optional<fs::path> native = NativePath(m_path.c_str());
        if (!native)
            return;
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        cache.Pin(m_path, *native);
        m_pinned = true;
    } catch (const std::exception&) {
        m_pinned = false;  // reads then look at the file each time
    }
}

ProfileSnapshot::~ProfileSnapshot() {
    if (!m_pinned)
        return;
    ParseCache& cache = ParseCache::Instance();
    std::lock_guard lock(cache.Mutex());
    cache.Unpin(m_path);
}

}  // namespace velkin
