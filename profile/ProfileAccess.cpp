#include "profile/ProfileAccess.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "lang/Texts.h"
#include "profile/FileRead.h"
#include "profile/IniDocument.h"
#include "profile/ParseCache.h"
#include "profile/ProfileImage.h"
#include "profile/ProfileTexts.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

// The path the ANSI text names, for a read: the reads of many keys of one
// file pass the same text again and again, and making a path of it costs
// more than the read itself, so the last one made on this thread is kept.
// Empty (read as a missing file) when the text names none, or when there is
// no memory to make it.
const fs::path& ReadPathOfText(const char* text) noexcept {
    static const fs::path kNone;
    thread_local std::string lastText;
    thread_local fs::path lastPath;
    thread_local bool made = false;
    if (!text)
        return kNone;
    try {
        if (!made || lastText != text) {
            made = false;
            lastText = text;
            lastPath = PathOfText(text, nullptr).value_or(fs::path());
            made = true;
        }
        return lastPath;
    } catch (const std::exception&) {
        return kNone;
    }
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
                                       const fs::path& path, Look& look) {
    if (!section || !key || !UsablePath(path, nullptr))
        return std::nullopt;
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName)
        return std::nullopt;
    look = cache.Current(path);
    if (look.status != ReadResult::Ok)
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
                        char* buffer, std::int32_t bufferSize, const fs::path& path) {
    if (!buffer || bufferSize <= 0)
        return 0;
    try {
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        Look look;
        if (const std::optional<std::string_view> value = Lookup(cache, section, key, path, look)) {
            // Quotes go before the cut: a long quoted value gives the first
            // characters inside them.
            return PlaceText(ini::Unquote(*value), buffer, bufferSize);
        }
    } catch (const std::exception&) {
        // Out of memory or a file-system failure: the key reads as absent.
    }
    return PlaceDefault(defaultValue, buffer, bufferSize);
}

// What a read of the file came to, its text also in *reason.
Outcome Read(ReadResult read, const fs::path& path, std::string* reason) {
    switch (read) {
        case ReadResult::Ok:
            return Outcome(Happened::Read);
        case ReadResult::TooLarge:
            return Told(reason, Happened::Refused, TooLarge(path));
        case ReadResult::Missing:
            return Told(reason, Happened::Failed, lang::Format("profile.missing", {Quoted(path)}));
        case ReadResult::NotAFile:
            return Told(reason, Happened::Refused,
                        lang::Format("profile.not-ordinary.kinds", {Quoted(path)}));
        case ReadResult::Busy:
            return Told(reason, Happened::Busy, lang::Format("profile.busy", {Quoted(path)}));
        case ReadResult::Unreadable:
            // Windows refuses to open a folder as a file at all.
            if (Examine(path).kind == FileKind::Folder)
                return Told(reason, Happened::Refused,
                            lang::Format("profile.not-ordinary.kinds", {Quoted(path)}));
            break;
    }
    return Told(reason, Happened::Failed, lang::Format("profile.unreadable", {Quoted(path)}));
}

}  // namespace

std::string WhyNotAProfile(std::string_view bytes, const fs::path& path) {
    return NotAProfile(ini::ProfileShape(bytes), path);
}

std::string WhyNotAProfileFile(const fs::path& path) {
    try {
        if (!UsablePath(path, nullptr))
            return {};
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        const Look look = cache.Current(path);
        if (look.status == ReadResult::TooLarge)
            return TooLarge(path);
        if (look.status != ReadResult::Ok)
            return {};
        if (look.doc->TextEncoding() == ini::Encoding::Utf16)
            return Utf16Text(path);
        if (!look.doc->Usable())
            return TooLarge(path);
        return NotAProfile(look.doc->BytesShape(), path);
    } catch (const std::exception&) {
        return {};  // the reads that follow say what is wrong
    }
}

std::string WhySectionNameCannotBeStored(std::string_view section) {
    const std::string text(section);
    const std::string_view sectionName = ini::NormalSectionName(section);
    if (HasLineBreak(section))
        return lang::Text("profile.section.line-break");
    if (sectionName.empty())
        return lang::Text("profile.section.empty");
    if (sectionName.find(']') != std::string_view::npos)
        return lang::Format("profile.section.bracket", {QuotedName(text.c_str())});
    return {};
}

std::string WhyKeyNameCannotBeStored(std::string_view key) {
    const std::string text(key);
    if (HasLineBreak(key))
        return lang::Text("profile.key.line-break");
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName)
        return lang::Format("profile.key.unstorable", {QuotedName(text.c_str())});
    if (keyName->empty())
        return lang::Text("profile.key.empty");
    return {};
}

std::string WhyValueCannotBeStored(std::string_view value) {
    if (HasLineBreak(value))
        return lang::Text("profile.value.line-break");
    if (value.find('\0') != std::string_view::npos)
        return lang::Text("profile.value.nul");
    if (value.find("//") != std::string_view::npos)
        return lang::Text("profile.value.comment");
    return {};
}

std::int32_t ProfileReadString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, std::int32_t bufferSize, const fs::path& path) {
    return ReadString(section, key, defaultValue, buffer, bufferSize, path);
}

bool ProfileReadRawValue(const char* section, const char* key, const fs::path& path,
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
                            const fs::path& path) {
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

// The older forms: the ANSI text made a path, then as the path forms. A text
// that names no file reads as a missing file.
std::int32_t ProfileReadString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, std::int32_t bufferSize, const char* path) {
    return ReadString(section, key, defaultValue, buffer, bufferSize, ReadPathOfText(path));
}

std::int32_t ProfileReadInt(const char* section, const char* key, std::int32_t defaultValue,
                            const char* path) {
    return ProfileReadInt(section, key, defaultValue, ReadPathOfText(path));
}

Outcome ProfileReadFile(const fs::path& path, std::string& bytes, std::string* reason) {
    try {
        if (std::string why; !UsablePath(path, &why))
            return Told(reason, Happened::Refused, std::move(why));
        FileStamp stamp;
        // A program writing the file holds it for a few milliseconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        ReadResult read = ReadWholeFile(path, bytes, stamp);
        for (int round = 1; read == ReadResult::Busy && std::chrono::steady_clock::now() < deadline;
             ++round) {
            PauseBeforeTry(round, deadline);
            read = ReadWholeFile(path, bytes, stamp);
        }
        return Read(read, path, reason);
    } catch (const std::exception& e) {
        return Told(reason, Happened::Failed, lang::Format("profile.read.error", {e.what()}));
    }
}

namespace {

std::shared_ptr<const ini::Document> Share(const fs::path& path, std::string* reason,
                                           ini::Reading reading) {
    try {
        if (!UsablePath(path, reason))
            return nullptr;
        {
            ParseCache& cache = ParseCache::Instance();
            std::lock_guard lock(cache.Mutex());
            const Look look = cache.Current(path, reading);
            if (look.status == ReadResult::Ok)
                return look.doc;
            if (look.status == ReadResult::TooLarge) {
                static_cast<void>(Read(ReadResult::TooLarge, path, reason));
                return nullptr;
            }
        }
        // No content: the reason a read of the file gives (a device, which a
        // look cannot tell from a file that cannot be reached, says what it is).
        std::string bytes;
        if (ProfileReadFile(path, bytes, reason))
            Fail(reason, lang::Format("profile.unreadable", {Quoted(path)}));
        return nullptr;
    } catch (const std::exception& e) {
        Fail(reason, lang::Format("profile.read.error", {e.what()}));
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<const ini::Document> ShareProfileImage(const fs::path& path, std::string* reason) {
    return Share(path, reason, ini::Reading::Whole);
}

std::shared_ptr<const ini::Document> ShareProfileImageLazily(const fs::path& path,
                                                             std::string* reason) {
    return Share(path, reason, ini::Reading::Lazy);
}

ProfileSnapshot::ProfileSnapshot(const fs::path& path) {
    try {
        if (!UsablePath(path, nullptr))
            return;
        m_path = path;
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        cache.Pin(m_path);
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
