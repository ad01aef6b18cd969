#include "profile/ProfileAccess.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

#include "profile/AtomicReplace.h"
#include "profile/CodePage.h"
#include "profile/FileRead.h"
#include "profile/IniDocument.h"
#include "profile/ParseCache.h"
#include "profile/PathText.h"
#include "profile/ProfileImage.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

// The ANSI text of a path, as the platform's functions take it.
constexpr std::size_t kMaxPathLength = kProfileBufferSize - 1;
// A path: the longest the system takes (UTF-16 units on Windows).
constexpr std::size_t kMaxPathUnits = 32767;

// Built piece by piece: GCC 12 misreports the operator+ form (-Wrestrict).
std::string InQuotes(const std::string& text) {
    std::string quoted(1, '"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

std::string Quoted(const fs::path& path) {
    return InQuotes(PathForMessage(path));
}

// A name of the profile in a message.
std::string QuotedName(const char* name) {
    return InQuotes(ProfileTextForMessage(name));
}

bool Fail(std::string* reason, std::string text) {
    if (reason)
        *reason = std::move(text);
    return false;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string TooLarge(const fs::path& path) {
    return "The file " + Quoted(path) + " is too large to be a profile.";
}

// The path the ANSI text names, or none with the reason.
std::optional<fs::path> PathOfText(const char* path, std::string* reason) {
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
        Fail(reason, "The path \"" + ProfileTextForMessage(path) +
                         "\" holds characters that do not form a file name on this system.");
    return native;
}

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

// Whether a path can name a file at all; false with the reason.
bool UsablePath(const fs::path& path, std::string* reason) {
    const fs::path::string_type& text = path.native();
    if (text.empty())
        return Fail(reason, "No file was named.");
    if (text.size() > kMaxPathUnits)
        return Fail(reason, "The path of the file is longer than any the system takes.");
    if (text.find(fs::path::value_type{}) != fs::path::string_type::npos)
        return Fail(reason, "The path " + Quoted(path) +
                                " holds a NUL character, which no file name holds.");
    return true;
}

// Why an edit can never be stored, or empty when it can.
std::string RefusedEdit(const char* section, const char* key, const char* value) {
    if (!section || !key)
        return "No section or key was named for the value.";
    if (!value)
        return "No value was given for the key.";
    std::string refused = velkin::WhySectionNameCannotBeStored(section);
    if (refused.empty())
        refused = velkin::WhyKeyNameCannotBeStored(key);
    return refused.empty() ? WhyValueCannotBeStored(value) : refused;
}

// WhyNotAProfile, from what the bytes were found to be.
std::string NotAProfile(ini::Shape shape, const fs::path& path) {
    const std::string file = "The file " + Quoted(path);
    switch (shape) {
        case ini::Shape::Profile:
        case ini::Shape::Empty:
            return {};
        case ini::Shape::NotText:
            return file +
                   " is not a profile: most of its lines are neither sections, keys, comments "
                   "nor blank, so it holds other data.";
        case ini::Shape::NoSection:
            break;
    }
    return file + " is not a profile: none of its lines is a section header such as [Driver].";
}

std::string Utf16Text(const fs::path& path) {
    return "The file " + Quoted(path) +
           " is stored as UTF-16 text, which this editor cannot change without damaging it.";
}

std::string BeingWritten(const fs::path& path) {
    return "The profile " + Quoted(path) +
           " is being written by another program; nothing was changed, try again.";
}

// How long a write keeps trying while another program writes the file.
constexpr auto kBusyFor = std::chrono::milliseconds(1000);

// Where a write lands and on what it builds: the file the path finally names
// (links followed), its image as it is now and the state of the file that
// image was read from.
struct WriteBase {
    fs::path target;
    FileFacts facts;  // the look at the target that found the image current
    std::shared_ptr<ini::Document> doc;
    BuiltOn builtOn;
    // False for bytes that may be a part of another program's write: they
    // end inside a line and the file changed a moment ago.
    bool whole = true;
};

enum class BaseStatus { Ready, Busy, Failed };

BaseStatus BaseForWrite(ParseCache& cache, const fs::path& path, WriteBase& base,
                        std::string* reason) {
    if (!UsablePath(path, reason))
        return BaseStatus::Failed;
    base.facts = ExamineFinal(path, base.target);
    const FileFacts& facts = base.facts;
    switch (facts.kind) {
        case FileKind::Folder:
            Fail(reason, Quoted(path) + " is a folder, not a file.");
            return BaseStatus::Failed;
        case FileKind::Other:
            Fail(reason, Quoted(path) + " is not an ordinary file.");
            return BaseStatus::Failed;
        case FileKind::Unreachable:
            Fail(reason, "The file " + Quoted(path) +
                             " cannot be examined; its folder may not be readable.");
            return BaseStatus::Failed;
        case FileKind::Missing: {
            const fs::path folder = base.target.parent_path();
            if (!folder.empty() && Examine(folder).kind != FileKind::Folder) {
                Fail(reason, "The folder of the file " + Quoted(path) + " does not exist.");
                return BaseStatus::Failed;
            }
            base.doc = std::make_shared<ini::Document>(std::string());
            base.builtOn = BuiltOn{true, {}, {}};
            return BaseStatus::Ready;
        }
        case FileKind::Regular:
            break;
    }
    if (facts.readOnly) {
        Fail(reason, "The file " + Quoted(path) + " is read-only.");
        return BaseStatus::Failed;
    }
    const Look look = cache.CurrentForWrite(path, base.target, facts);
    switch (look.status) {
        case LookStatus::Ok:
            base.doc = look.doc;
            base.builtOn = BuiltOn{false, look.stamp, look.doc->Bytes(), look.ownWrite};
            base.whole = look.ownWrite || !ini::LooksCut(look.doc->Bytes()) ||
                         !look.stamp.MayBeMidWrite(StampClockNow());
            return BaseStatus::Ready;
        case LookStatus::Missing:
        case LookStatus::Busy:
            return BaseStatus::Busy;  // it changes under our eyes: look again
        case LookStatus::TooLarge:
            Fail(reason, TooLarge(path));
            return BaseStatus::Failed;
        case LookStatus::NotAFile:
            Fail(reason, Quoted(path) + " is not an ordinary file.");
            return BaseStatus::Failed;
        case LookStatus::Unreadable:
            break;
    }
    Fail(reason, "The file " + Quoted(path) + " cannot be read; another program may be using it.");
    return BaseStatus::Failed;
}

// Waits a little longer after each try, never past the deadline.
void PauseBeforeTry(int round, std::chrono::steady_clock::time_point deadline) {
    const auto pause = std::chrono::milliseconds(std::min(1 << std::min(round, 5), 20));
    const auto now = std::chrono::steady_clock::now();
    if (now < deadline)
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
}

// Runs the caller's step before the replacement without the cache's lock
// (a backup writes through it); false with the step's reason.
bool StepBeforeReplace(const WriteSteps& steps, std::unique_lock<std::mutex>& lock,
                       std::string* reason) {
    if (!steps.beforeReplace)
        return true;
    std::string why;
    lock.unlock();
    bool go = false;
    try {
        go = steps.beforeReplace(why);
    } catch (...) {
        lock.lock();
        throw;
    }
    lock.lock();
    return go || Fail(reason, why);
}

// How long the file a write replaced is kept open and looked at (see
// ProfileLookLate): a program that opened it before the rename writes into
// it within moments, or has written its own file by then.
constexpr auto kKeepReplacedFor = std::chrono::milliseconds(1000);
constexpr std::size_t kMostKept = 8;

// The file the last write to a path replaced, kept open, and what that write
// made of it: enough to make its edits again over a late write into it.
struct KeptReplaced {
    fs::path key;     // the path as the write was given it
    fs::path target;  // where it landed
    ReplacedFile file;
    // Hashes of the bytes the write was built on and of those it wrote
    // (no copy of a file of many megabytes is kept), made only where a
    // stamp cannot tell them apart (FileStamp::Unsettled): a hash of a large
    // file costs as much as its write.
    std::size_t builtOn = 0;
    std::optional<std::size_t> ours;
    FileStamp oursStamp;
    std::vector<std::string> edits;  // section, key, value, again and again
    bool durable = true;
    std::chrono::steady_clock::time_point until;
};

// Under the cache's lock, as every write.
std::vector<KeptReplaced>& KeptFiles() {
    static std::vector<KeptReplaced> kept;
    return kept;
}

enum class Late { Nothing, Waiting, Applied, Failed };

// A late write into the file `kept` holds, carried into the file with the
// edits made again on it (see ProfileLookLate).
Late CarryLateWrite(ParseCache& cache, KeptReplaced& kept, std::string* reason) {
    const auto now = std::chrono::steady_clock::now();
    // Asked before the look at its content: a program that writes into it
    // and lets go between the two is then seen by the look.
    const bool writable = kept.file.MayBeWrittenLate();
    if (!kept.file.Changed(kept.builtOn)) {
        // Nobody left to write into it: nothing to wait for (a tool that
        // ends after its write then ends at once).
        if (!writable)
            return Late::Nothing;
        return now < kept.until ? Late::Waiting : Late::Nothing;
    }
    std::string bytes;
    FileStamp stamp;
    // Being written: until it is whole, and for as long as a write waits.
    const bool whole = kept.file.Read(bytes, stamp) &&
                       !(ini::LooksCut(bytes) && stamp.MayBeMidWrite(StampClockNow()));
    if (!whole) {
        kept.until = std::max(kept.until, now + kBusyFor);
        return Late::Waiting;
    }
    const ini::Document doc(bytes);
    std::vector<ini::Document::Edit> edits;
    for (std::size_t i = 0; i + 2 < kept.edits.size(); i += 3)
        edits.push_back({kept.edits[i], kept.edits[i + 1], kept.edits[i + 2]});
    std::optional<ini::Document::Rewrite> rewrite;
    if (doc.TextEncoding() != ini::Encoding::Utf16 && doc.Usable())
        rewrite = doc.WithEdits(edits);
    const std::string& merged = rewrite ? rewrite->bytes : bytes;
    // Over the file our write left, and nothing else.
    std::string current;
    FileStamp currentStamp;
    if (ReadWholeFile(kept.target, current, currentStamp) != ReadResult::Ok ||
        currentStamp != kept.oursStamp ||
        (kept.ours && std::hash<std::string_view>{}(current) != *kept.ours)) {
        cache.Drop(kept.key);
        return Late::Nothing;  // the file moved on since: its newer content holds
    }
    ReplaceOptions options;
    options.durable = kept.durable;
    options.builtOn = BuiltOn{false, currentStamp, current};
    FileStamp after;
    std::string failure;
    const ReplaceResult result = ReplaceFileContent(kept.target, merged, options, after, failure);
    cache.Drop(kept.key);
    switch (result) {
        case ReplaceResult::Replaced:
            return Late::Applied;
        case ReplaceResult::TargetChanged:
            // The file moved on since (the other program wrote it again):
            // its newer content holds.
            return Late::Nothing;
        case ReplaceResult::Failed:
            break;
    }
    Fail(reason, "The file " + Quoted(kept.key) +
                     " could not be saved again over another program's late change: " + failure);
    return Late::Failed;
}

// Every kept file of `key` looked at once; those done with are let go.
Late LookLate(ParseCache& cache, const fs::path& key, std::string* reason) {
    std::vector<KeptReplaced>& kept = KeptFiles();
    Late outcome = Late::Nothing;
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->key != key) {
            // Others' kept files go once their time is up.
            if (!it->file.Changed(it->builtOn) && std::chrono::steady_clock::now() >= it->until)
                it = kept.erase(it);
            else
                ++it;
            continue;
        }
        const Late late = CarryLateWrite(cache, *it, reason);
        if (late == Late::Waiting) {
            outcome = outcome == Late::Nothing ? Late::Waiting : outcome;
            ++it;
        } else {
            if (late != Late::Nothing)
                outcome = late;
            it = kept.erase(it);
        }
    }
    return outcome;
}

struct WriteSetup {
    bool durable = true;
    bool force = false;
    WriteObserver* observer = nullptr;
    std::chrono::milliseconds lookLate{0};
    const std::function<std::string(const ProfileWriteBatch::StoredValueOf&)>* condition = nullptr;
    bool* conditionFailed = nullptr;
    // The caller's step before the replacement and the tests' stop (may be null).
    const WriteSteps* steps = nullptr;
};

bool Write(const std::vector<ini::Document::Edit>& edits, const fs::path& path,
           const WriteSetup& setup, std::unique_lock<std::mutex>& lock, std::string* reason) {
    static const WriteSteps kNoSteps;
    const WriteSteps& steps = setup.steps ? *setup.steps : kNoSteps;
    bool stepTaken = false;
    const bool durable = setup.durable, force = setup.force;
    WriteObserver* const observer = setup.observer;
    const std::chrono::milliseconds lookLate = setup.lookLate;
    ParseCache& cache = ParseCache::Instance();
    // A late write into the file the last write replaced comes in first:
    // this one then builds on it.
    LookLate(cache, path, nullptr);
    // A write builds only on a whole, settled file: while another program
    // writes it, the write starts over from the new content, for about a
    // second, and then gives up without writing anything.
    const auto deadline = std::chrono::steady_clock::now() + kBusyFor;
    for (int round = 0;; ++round) {
        if (round > 0) {
            if (std::chrono::steady_clock::now() >= deadline)
                return Fail(reason, BeingWritten(path));
            PauseBeforeTry(round, deadline);
        }
        if (observer)
            observer->At(WritePoint::BeforeRead, path);
        WriteBase base;
        switch (BaseForWrite(cache, path, base, reason)) {
            case BaseStatus::Ready:
                break;
            case BaseStatus::Busy:
                continue;
            case BaseStatus::Failed:
                return false;
        }
        if (!base.whole)
            continue;
        const ini::Document& doc = *base.doc;
        if (doc.TextEncoding() == ini::Encoding::Utf16)
            return Fail(reason, Utf16Text(path));
        if (!force) {
            if (std::string why = NotAProfile(doc.BytesShape(), path); !why.empty())
                return Fail(reason, std::move(why));
        }
        if (setup.condition && *setup.condition) {
            const std::string refused = (*setup.condition)(
                [&doc](const char* section, const char* key) -> std::optional<std::string_view> {
                    const std::optional<std::string_view> name = ini::NormalKeyName(key);
                    if (!section || !name)
                        return std::nullopt;
                    return doc.RawValue(ini::NormalSectionName(section), *name);
                });
            if (!refused.empty()) {
                *setup.conditionFailed = true;
                return Fail(reason, refused);
            }
        }
        std::optional<ini::Document::Rewrite> rewrite = doc.WithEdits(edits);
        if (!rewrite)
            return true;  // already stored: the file is left as it is
        // A key written at the very start of a file must not turn its first
        // bytes into a byte-order mark: the file would then read as another
        // text and the key itself could not be found again.
        if (ini::DetectEncoding(rewrite->bytes) != doc.TextEncoding())
            return Fail(reason, "A key name cannot be written at the start of the file " +
                                    Quoted(path) +
                                    ": its first bytes would read as a byte-order mark.");
        if (rewrite->bytes.size() > kMaxProfileSize)
            return Fail(reason, TooLarge(path));
        if (!stepTaken && steps.beforeReplace) {
            // Every check passed: the caller's step, then the checks again,
            // on the file as it is after it (without the lock, the file may
            // have changed).
            stepTaken = true;
            if (!StepBeforeReplace(steps, lock, reason))
                return false;
            --round;
            continue;
        }

        FileStamp after;
        std::string failure;
        ReplaceOptions options;
        options.durable = durable;
        options.builtOn = base.builtOn;
        options.target = base.facts;
        options.stopAt = steps.stopAt;
        options.observer = observer;
        ReplacedFile replaced;
        options.replaced = &replaced;
        switch (ReplaceFileContent(base.target, rewrite->bytes, options, after, failure)) {
            case ReplaceResult::Replaced:
                break;
            case ReplaceResult::TargetChanged:
                // Built on bytes no longer there: again, on the new ones. The
                // image goes too: a rewrite within a tick of the clock can keep
                // the stamp it was kept by, and would serve the old bytes again.
                cache.Drop(path);
                continue;
            case ReplaceResult::Failed:
                cache.Drop(path);
                return Fail(reason, "The file " + Quoted(path) + " could not be saved: " + failure);
        }
        // Another program wrote the file once ours had its name (in place,
        // or its own renamed over it): the write is made again on what it
        // wrote, so that both changes end in the file.
        const bool stillOurs =
            after != FileStamp{} && HoldsExactly(base.target, rewrite->bytes, &after);
        if (!stillOurs) {
            cache.Drop(path);
            continue;
        }
        if (replaced.Kept()) {
            KeptReplaced kept;
            kept.key = path;
            kept.target = base.target;
            const std::int64_t now = StampClockNow();
            if (base.builtOn.stamp.Unsettled(now, base.builtOn.ownWrite))
                kept.builtOn = std::hash<std::string_view>{}(base.builtOn.bytes);
            if (after.Unsettled(now, true))
                kept.ours = std::hash<std::string_view>{}(rewrite->bytes);
            kept.oursStamp = after;
            for (const ini::Document::Edit& edit : edits) {
                kept.edits.emplace_back(edit.section);
                kept.edits.emplace_back(edit.key);
                kept.edits.emplace_back(edit.value);
            }
            kept.durable = durable;
            kept.until = std::chrono::steady_clock::now() + kKeepReplacedFor;
            kept.file = std::move(replaced);
            // One kept file per path (the newest: this write looked at the
            // one before as it began), and a few paths at most: a loop of
            // writes must not hold a descriptor for each.
            std::vector<KeptReplaced>& all = KeptFiles();
            std::erase_if(all, [&](const KeptReplaced& other) { return other.key == path; });
            if (all.size() >= kMostKept)
                all.erase(all.begin());
            all.push_back(std::move(kept));
        }
        // The image follows the file without a new parse where only lines changed.
        base.doc->Adopt(std::move(*rewrite));
        if (base.doc->Usable())
            cache.Store(path, std::move(base.doc), after);
        else
            cache.Drop(path);
        // A caller that cannot look later looks now, for a moment.
        for (const auto end = std::chrono::steady_clock::now() + lookLate;;) {
            if (LookLate(cache, path, reason) != Late::Waiting)
                break;
            if (std::chrono::steady_clock::now() >= end)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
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
                        char* buffer, std::int32_t bufferSize, const fs::path& path, bool unquote) {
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

// What a read of the file came to: true, or false with the reason.
bool Read(ReadResult read, const fs::path& path, std::string* reason) {
    switch (read) {
        case ReadResult::Ok:
            return true;
        case ReadResult::TooLarge:
            return Fail(reason, TooLarge(path));
        case ReadResult::Missing:
            return Fail(reason, "The file " + Quoted(path) + " does not exist.");
        case ReadResult::NotAFile:
            return Fail(reason, Quoted(path) +
                                    " is not an ordinary file (a folder, a pipe, a socket or "
                                    "a device).");
        case ReadResult::Busy:
            return Fail(reason, "The file " + Quoted(path) +
                                    " cannot be read: another program keeps writing it.");
        case ReadResult::Unreadable:
            // Windows refuses to open a folder as a file at all.
            if (Examine(path).kind == FileKind::Folder)
                return Fail(reason, Quoted(path) +
                                        " is not an ordinary file (a folder, a pipe, a socket "
                                        "or a device).");
            break;
    }
    return Fail(reason, "The file " + Quoted(path) + " cannot be read.");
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
        if (look.status == LookStatus::TooLarge)
            return TooLarge(path);
        if (look.status != LookStatus::Ok)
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
        return "The section name holds a line break, which a profile file cannot store.";
    if (sectionName.empty())
        return "The section name is empty: a key without a section would stand before the "
               "file's first section.";
    if (sectionName.find(']') != std::string_view::npos)
        return "The section name " + QuotedName(text.c_str()) +
               " holds ']', which ends a section's header: the section could not be found "
               "again.";
    return {};
}

std::string WhyKeyNameCannotBeStored(std::string_view key) {
    const std::string text(key);
    if (HasLineBreak(key))
        return "The key name holds a line break, which a profile file cannot store.";
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName)
        return "The key name " + QuotedName(text.c_str()) +
               " cannot be stored in a profile file: it would not be found again.";
    if (keyName->empty())
        return "The key name is empty: a line without a name before its '=' is no key.";
    return {};
}

std::string WhyValueCannotBeStored(std::string_view value) {
    if (HasLineBreak(value))
        return "The value holds a line break, which a profile file cannot store.";
    if (value.find('\0') != std::string_view::npos)
        return "The value holds a NUL byte, which a profile file cannot store.";
    if (value.find("//") != std::string_view::npos)
        return "The value holds \"//\", which starts a comment in a profile: it would be read "
               "back cut there.";
    return {};
}

std::int32_t ProfileReadString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, std::int32_t bufferSize, const fs::path& path) {
    return ReadString(section, key, defaultValue, buffer, bufferSize, path, true);
}

std::int32_t ProfileReadRawString(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, std::int32_t bufferSize, const fs::path& path) {
    return ReadString(section, key, defaultValue, buffer, bufferSize, path, false);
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
    return ReadString(section, key, defaultValue, buffer, bufferSize, ReadPathOfText(path), true);
}

std::int32_t ProfileReadRawString(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, std::int32_t bufferSize, const char* path) {
    return ReadString(section, key, defaultValue, buffer, bufferSize, ReadPathOfText(path), false);
}

bool ProfileReadRawValue(const char* section, const char* key, const char* path,
                         std::string& value) {
    return ProfileReadRawValue(section, key, ReadPathOfText(path), value);
}

std::int32_t ProfileReadInt(const char* section, const char* key, std::int32_t defaultValue,
                            const char* path) {
    return ProfileReadInt(section, key, defaultValue, ReadPathOfText(path));
}

bool ProfileWriteString(const char* section, const char* key, const char* value,
                        const fs::path& path, std::string* reason) {
    ProfileWriteBatch batch(path);
    return batch.Set(section, key, value, reason) && batch.Commit(reason);
}

bool ProfileWriteString(const char* section, const char* key, const char* value, const char* path,
                        std::string* reason) {
    ProfileWriteBatch batch(path);
    return batch.Set(section, key, value, reason) && batch.Commit(reason);
}

ProfileWriteBatch::ProfileWriteBatch(fs::path path) : m_path(std::move(path)) {}

ProfileWriteBatch::ProfileWriteBatch(const char* path) {
    std::optional<fs::path> native = PathOfText(path, &m_pathProblem);
    if (native)
        m_path = std::move(*native);
}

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

bool ProfileWriteBatch::Remove(const char* section, const char* key, std::string* reason) {
    if (!section || !key)
        return Fail(reason, "No section or key was named for the value.");
    if (std::string why = WhyKeyNameCannotBeStored(key); !why.empty())
        return Fail(reason, why);
    if (HasLineBreak(section))
        return Fail(reason, "The section name holds a line break, which a profile file cannot store.");
    const std::string_view sectionName = ini::NormalSectionName(section);
    const std::string_view keyName = *ini::NormalKeyName(key);
    m_text.append(sectionName).append(keyName);
    m_edits.push_back({static_cast<std::uint32_t>(sectionName.size()),
                       static_cast<std::uint32_t>(keyName.size()), 0, true});
    return true;
}

bool ProfileWriteBatch::Commit(std::string* reason, bool durable) const {
    if (!m_pathProblem.empty())
        return Fail(reason, m_pathProblem);
    try {
        std::vector<ini::Document::Edit> edits;
        edits.reserve(m_edits.size());
        std::string_view text = m_text;
        for (const Edit& edit : m_edits) {
            edits.push_back({text.substr(0, edit.section), text.substr(edit.section, edit.key),
                             text.substr(edit.section + edit.key, edit.value), edit.remove});
            text.remove_prefix(edit.section + edit.key + edit.value);
        }
        ParseCache& cache = ParseCache::Instance();
        std::unique_lock lock(cache.Mutex());
        m_conditionFailed = false;
        WriteSetup setup{durable,     m_force,  m_observer,          m_lookLate,
                         &m_condition, &m_conditionFailed, &m_steps};
        return Write(edits, m_path, setup, lock, reason);
    } catch (const std::bad_alloc&) {
        return Fail(reason, "There is not enough memory to save the file.");
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be saved: ") + e.what() + ".");
    }
}

bool ProfileReadFile(const fs::path& path, std::string& bytes, std::string* reason) {
    try {
        if (!UsablePath(path, reason))
            return false;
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
        return Fail(reason, std::string("The file could not be read: ") + e.what() + ".");
    }
}

std::shared_ptr<const ini::Document> ShareProfileImage(const fs::path& path, std::string* reason) {
    try {
        if (!UsablePath(path, reason))
            return nullptr;
        {
            ParseCache& cache = ParseCache::Instance();
            std::lock_guard lock(cache.Mutex());
            const Look look = cache.Current(path);
            if (look.status == LookStatus::Ok)
                return look.doc;
            if (look.status == LookStatus::TooLarge) {
                Read(ReadResult::TooLarge, path, reason);
                return nullptr;
            }
        }
        // No content: the reason a read of the file gives (a device, which a
        // look cannot tell from a file that cannot be reached, says what it is).
        std::string bytes;
        if (ProfileReadFile(path, bytes, reason))
            Fail(reason, "The file " + Quoted(path) + " cannot be read.");
        return nullptr;
    } catch (const std::exception& e) {
        Fail(reason, std::string("The file could not be read: ") + e.what() + ".");
        return nullptr;
    }
}

bool ProfileReadFile(const char* path, std::string& bytes, std::string* reason) {
    try {
        const std::optional<fs::path> native = PathOfText(path, reason);
        return native && ProfileReadFile(*native, bytes, reason);
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be read: ") + e.what() + ".");
    }
}

bool ProfileReplaceFile(const fs::path& path, const std::string& bytes, std::string* reason,
                        const WriteSteps& steps) {
    try {
        ParseCache& cache = ParseCache::Instance();
        std::unique_lock lock(cache.Mutex());
        if (!UsablePath(path, reason))
            return false;
        fs::path target;
        FileFacts facts;
        const auto check = [&] {
            facts = ExamineFinal(path, target);
            if (facts.kind == FileKind::Folder || facts.kind == FileKind::Other)
                return Fail(reason, Quoted(path) + " is not an ordinary file.");
            if (facts.kind == FileKind::Regular && facts.readOnly)
                return Fail(reason, "The file " + Quoted(path) + " is read-only.");
            if (bytes.size() > kMaxProfileSize)
                return Fail(reason, TooLarge(path));
            return true;
        };
        if (!check())
            return false;
        if (steps.beforeReplace && (!StepBeforeReplace(steps, lock, reason) || !check()))
            return false;
        cache.Drop(path);
        FileStamp after;
        std::string failure;
        ReplaceOptions options;
        options.target = facts;
        options.stopAt = steps.stopAt;
        if (ReplaceFileContent(target, bytes, options, after, failure) != ReplaceResult::Replaced)
            return Fail(reason, "The file " + Quoted(path) + " could not be saved: " + failure);
        // Our own bytes: a write that follows builds on them at once.
        auto doc = std::make_shared<ini::Document>(bytes);
        if (doc->Usable())
            cache.Store(path, std::move(doc), after);
        return true;
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be saved: ") + e.what() + ".");
    }
}

bool ProfileReplaceFile(const char* path, const std::string& bytes, std::string* reason) {
    try {
        const std::optional<fs::path> native = PathOfText(path, reason);
        return native && ProfileReplaceFile(*native, bytes, reason);
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be saved: ") + e.what() + ".");
    }
}

bool ProfileLookLate(const fs::path& path, std::string* reason) {
    try {
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        const Late late = LookLate(cache, path, reason);
        if (late == Late::Failed)
            return false;
        if (reason)
            reason->clear();
        return late == Late::Applied;
    } catch (const std::exception& e) {
        return Fail(reason, std::string("The file could not be saved: ") + e.what() + ".");
    }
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

ProfileSnapshot::ProfileSnapshot(const char* path)
    : ProfileSnapshot([path] {
          try {
              return PathOfText(path, nullptr).value_or(fs::path());
          } catch (const std::exception&) {
              return fs::path();
          }
      }()) {}

ProfileSnapshot::~ProfileSnapshot() {
    if (!m_pinned)
        return;
    ParseCache& cache = ParseCache::Instance();
    std::lock_guard lock(cache.Mutex());
    cache.Unpin(m_path);
}

}  // namespace velkin
