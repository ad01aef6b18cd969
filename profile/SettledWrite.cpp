#include "profile/SettledWrite.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <thread>

#include "lang/Texts.h"
#include "profile/AtomicReplace.h"
#include "profile/FileRead.h"
#include "profile/ParseCache.h"
#include "profile/ProfileTexts.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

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

enum class BaseStatus { Ready, Busy, Refused, Failed };

// Ready, or why not in `why`.
BaseStatus BaseForWrite(ParseCache& cache, const fs::path& path, WriteBase& base,
                        std::string& why) {
    std::string* const reason = &why;
    if (!UsablePath(path, reason))
        return BaseStatus::Refused;
    base.facts = ExamineFinal(path, base.target);
    const FileFacts& facts = base.facts;
    switch (facts.kind) {
        case FileKind::Folder:
            Fail(reason, lang::Format("profile.folder-not-file", {Quoted(path)}));
            return BaseStatus::Refused;
        case FileKind::Other:
            Fail(reason, lang::Format("profile.not-ordinary", {Quoted(path)}));
            return BaseStatus::Refused;
        case FileKind::Unreachable:
            Fail(reason, lang::Format("profile.not-examined", {Quoted(path)}));
            return BaseStatus::Failed;
        case FileKind::Missing: {
            const fs::path folder = base.target.parent_path();
            if (!folder.empty() && Examine(folder).kind != FileKind::Folder) {
                Fail(reason, lang::Format("profile.no-folder", {Quoted(path)}));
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
        Fail(reason, lang::Format("profile.read-only", {Quoted(path)}));
        return BaseStatus::Refused;
    }
    const Look look = cache.CurrentForWrite(path, base.target, facts);
    switch (look.status) {
        case ReadResult::Ok:
            base.doc = look.doc;
            base.builtOn = BuiltOn{false, look.stamp, look.doc->Bytes(), look.ownWrite};
            base.whole = look.ownWrite || !ini::LooksCut(look.doc->Bytes()) ||
                         !look.stamp.MayBeMidWrite(StampClockNow());
            return BaseStatus::Ready;
        case ReadResult::Missing:
        case ReadResult::Busy:
            return BaseStatus::Busy;  // it changes under our eyes: look again
        case ReadResult::TooLarge:
            Fail(reason, TooLarge(path));
            return BaseStatus::Refused;
        case ReadResult::NotAFile:
            Fail(reason, lang::Format("profile.not-ordinary", {Quoted(path)}));
            return BaseStatus::Refused;
        case ReadResult::Unreadable:
            break;
    }
    Fail(reason, lang::Format("profile.in-use", {Quoted(path)}));
    return BaseStatus::Failed;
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
    Fail(reason, lang::Format("profile.late-change", {Quoted(kept.key), failure}));
    return Late::Failed;
}

// Why the write refuses the file it builds on, or empty: stored as UTF-16,
// not a profile (unless forced), or the caller's condition unmet (which the
// setup then notes).
std::string RefusalOf(const ini::Document& doc, const fs::path& path, const WriteSetup& setup) {
    if (doc.TextEncoding() == ini::Encoding::Utf16)
        return Utf16Text(path);
    if (!setup.force) {
        if (std::string notOne = NotAProfile(doc.BytesShape(), path); !notOne.empty())
            return notOne;
    }
    if (setup.condition && *setup.condition) {
        std::string refused = (*setup.condition)(
            [&doc](const char* section, const char* key) -> std::optional<std::string_view> {
                const std::optional<std::string_view> name = ini::NormalKeyName(key);
                if (!section || !name)
                    return std::nullopt;
                return doc.RawValue(ini::NormalSectionName(section), *name);
            });
        if (!refused.empty()) {
            *setup.conditionFailed = true;
            return refused;
        }
    }
    return {};
}

// The rewrite in place of the file it was built on. TargetChanged also when
// another program wrote the file once ours had its name (in place, or its
// own renamed over it): the write is then made again on what it wrote, so
// that both changes end in the file.
ReplaceResult ReplaceOnce(const WriteBase& base, const std::string& bytes, const WriteSetup& setup,
                          FileStamp& after, ReplacedFile& replaced, std::string& failure) {
    ReplaceOptions options;
    options.durable = setup.durable;
    options.builtOn = base.builtOn;
    options.target = base.facts;
    if (setup.steps)
        options.stopAt = setup.steps->stopAt;
    options.observer = setup.observer;
    options.replaced = &replaced;
    const ReplaceResult result = ReplaceFileContent(base.target, bytes, options, after, failure);
    if (result != ReplaceResult::Replaced)
        return result;
    const bool stillOurs = after != FileStamp{} && HoldsExactly(base.target, bytes, &after);
    return stillOurs ? ReplaceResult::Replaced : ReplaceResult::TargetChanged;
}

// For a caller that cannot look later (see ProfileWriteBatch::LookLateFor):
// the file the write replaced looked at now, for a moment.
void LookLateNow(ParseCache& cache, const fs::path& path, std::chrono::milliseconds time,
                 std::string* reason) {
    for (const auto end = std::chrono::steady_clock::now() + time;;) {
        if (LookLate(cache, path, reason) != Late::Waiting)
            break;
        if (std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The file a write replaced, kept with what the write made of it, so that
// a late write into it can be carried over (see ProfileLookLate).
void Keep(const fs::path& path, const WriteBase& base, std::string_view written,
          const FileStamp& after, const std::vector<ini::Document::Edit>& edits, bool durable,
          ReplacedFile replaced) {
    KeptReplaced kept;
    kept.key = path;
    kept.target = base.target;
    const std::int64_t now = StampClockNow();
    if (base.builtOn.stamp.Unsettled(now, base.builtOn.ownWrite))
        kept.builtOn = std::hash<std::string_view>{}(base.builtOn.bytes);
    if (after.Unsettled(now, true))
        kept.ours = std::hash<std::string_view>{}(written);
    kept.oursStamp = after;
    for (const ini::Document::Edit& edit : edits) {
        kept.edits.emplace_back(edit.section);
        kept.edits.emplace_back(edit.key);
        kept.edits.emplace_back(edit.value);
    }
    kept.durable = durable;
    kept.until = std::chrono::steady_clock::now() + kKeepReplacedFor;
    kept.file = std::move(replaced);
    // One kept file per path (the newest: this write looked at the one
    // before as it began), and a few paths at most: a loop of writes must
    // not hold a descriptor for each.
    std::vector<KeptReplaced>& all = KeptFiles();
    std::erase_if(all, [&](const KeptReplaced& other) { return other.key == path; });
    if (all.size() >= kMostKept)
        all.erase(all.begin());
    all.push_back(std::move(kept));
}

}  // namespace

bool StepBeforeReplace(const WriteSteps& steps, std::unique_lock<std::mutex>& lock,
                       std::string& reason) {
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
    return go || Fail(&reason, why);
}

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

Outcome WriteSettled(const std::vector<ini::Document::Edit>& edits, const fs::path& path,
                     const WriteSetup& setup, std::unique_lock<std::mutex>& lock,
                     std::string* reason) {
    static const WriteSteps kNoSteps;
    const WriteSteps& steps = setup.steps ? *setup.steps : kNoSteps;
    bool stepTaken = false;
    const bool durable = setup.durable;
    WriteObserver* const observer = setup.observer;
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
                return Told(reason, Happened::Busy, BeingWritten(path));
            PauseBeforeTry(round, deadline);
        }
        if (observer)
            observer->At(WritePoint::BeforeRead, path);
        WriteBase base;
        std::string why;
        switch (BaseForWrite(cache, path, base, why)) {
            case BaseStatus::Ready:
                break;
            case BaseStatus::Busy:
                continue;
            case BaseStatus::Refused:
                return Told(reason, Happened::Refused, std::move(why));
            case BaseStatus::Failed:
                return Told(reason, Happened::Failed, std::move(why));
        }
        if (!base.whole)
            continue;
        const ini::Document& doc = *base.doc;
        if (std::string refused = RefusalOf(doc, path, setup); !refused.empty())
            return Told(reason, Happened::Refused, std::move(refused));
        std::optional<ini::Document::Rewrite> rewrite = doc.WithEdits(edits);
        if (!rewrite)
            return Outcome(Happened::Unchanged);  // the file is left as it is
        // A key written at the very start of a file must not turn its first
        // bytes into a byte-order mark: the file would then read as another
        // text and the key itself could not be found again.
        if (ini::DetectEncoding(rewrite->bytes) != doc.TextEncoding())
            return Told(reason, Happened::Refused, lang::Format("profile.bom", {Quoted(path)}));
        if (rewrite->bytes.size() > kMaxProfileSize)
            return Told(reason, Happened::Refused, TooLarge(path));
        if (!stepTaken && steps.beforeReplace) {
            // Every check passed: the caller's step, then the checks again,
            // on the file as it is after it (without the lock, the file may
            // have changed).
            stepTaken = true;
            if (std::string refused; !StepBeforeReplace(steps, lock, refused))
                return Told(reason, Happened::Refused, std::move(refused));
            --round;
            continue;
        }

        FileStamp after;
        std::string failure;
        ReplacedFile replaced;
        switch (ReplaceOnce(base, rewrite->bytes, setup, after, replaced, failure)) {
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
                return Told(reason, Happened::Failed,
                            lang::Format("profile.not-saved", {Quoted(path), failure}));
        }
        if (replaced.Kept())
            Keep(path, base, rewrite->bytes, after, edits, durable, std::move(replaced));
        // The image follows the file without a new parse where only lines changed.
        base.doc->Adopt(std::move(*rewrite));
        if (base.doc->Usable())
            cache.Store(path, std::move(base.doc), after);
        else
            cache.Drop(path);
        LookLateNow(cache, path, setup.lookLate, reason);
        return Outcome(Happened::Written);
    }
}

}  // namespace velkin
