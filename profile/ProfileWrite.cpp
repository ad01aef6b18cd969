/*
 * Queues edits to a profile and writes them to its file in one replacement, or replaces the file's
 * whole content. Set and Remove check an edit and append its parts to one text buffer, keeping
 * their lengths beside it; Commit cuts the buffer up again and hands the edits to WriteSettled.
 * The single-string writes are batches of one edit. Commit, ProfileReplaceFile and ProfileLookLate
 * take the parse cache's mutex before they touch the file, and turn standard exceptions into a
 * failed result with a reason.
 */
#include <mutex>
#include <optional>

#include "lang/Texts.h"
#include "profile/AtomicReplace.h"
#include "profile/FileRead.h"
#include "profile/ParseCache.h"
#include "profile/ProfileAccess.h"
#include "profile/ProfileTexts.h"
#include "profile/SettledWrite.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

// Why an edit can never be stored, or empty when it can.
std::string RefusedEdit(const char* section, const char* key, const char* value) {
    if (!section || !key)
        return lang::Text("profile.no-key");
    if (!value)
        return lang::Text("profile.no-value");
    // The first problem found is the one reported: with a bad section and a bad value, the caller
    // hears of the section.
    std::string refused = velkin::WhySectionNameCannotBeStored(section);
    if (refused.empty())
        refused = velkin::WhyKeyNameCannotBeStored(key);
    return refused.empty() ? WhyValueCannotBeStored(value) : refused;
}

}  // namespace

bool ProfileWriteString(const char* section, const char* key, const char* value,
                        const fs::path& path, std::string* reason) {
    ProfileWriteBatch batch(path);
    return batch.Set(section, key, value, reason) && batch.Commit(reason);
}

// The older form: the ANSI text made a path. An edit that can never be
// stored is refused before a text that names no file.
bool ProfileWriteString(const char* section, const char* key, const char* value, const char* path,
                        std::string* reason) {
    std::string pathProblem;
    std::optional<fs::path> native = PathOfText(path, &pathProblem);
    // Without a usable path the batch gets an empty one, which is never committed. Moving out of
    // the optional leaves it engaged, so the test of native below still holds.
    ProfileWriteBatch batch(native ? std::move(*native) : fs::path());
    if (!batch.Set(section, key, value, reason))
        return false;
    return native ? batch.Commit(reason).Ok() : Fail(reason, pathProblem);
}

ProfileWriteBatch::ProfileWriteBatch(fs::path path) : m_path(std::move(path)) {}

bool ProfileWriteBatch::Set(const char* section, const char* key, const char* value,
                            std::string* reason) {
    const std::string refused = RefusedEdit(section, key, value);
    // A refused edit leaves the batch as it was; edits queued earlier stay.
    if (!refused.empty())
        return Fail(reason, refused);
    const std::string_view sectionName = ini::NormalSectionName(section);
    // The dereference relies on the check above having refused a key that has no normal form.
    const std::string_view keyName = *ini::NormalKeyName(key);
    const std::string_view text = value;
    // Lengths are kept instead of views because the buffer may move as it grows. If the normal
    // names are "A" and "Key" and the value is "10", it gains "AKey10" and the edit holds 1, 3 and
    // 2.
    m_text.append(sectionName).append(keyName).append(text);
    m_edits.push_back({static_cast<std::uint32_t>(sectionName.size()),
                       static_cast<std::uint32_t>(keyName.size()),
                       static_cast<std::uint32_t>(text.size())});
    return true;
}

bool ProfileWriteBatch::Remove(const char* section, const char* key, std::string* reason) {
    if (!section || !key)
        return Fail(reason, lang::Text("profile.no-key"));
    if (std::string why = WhyKeyNameCannotBeStored(key); !why.empty())
        return Fail(reason, why);
    if (HasLineBreak(section))
        return Fail(reason, lang::Text("profile.section.line-break"));
    const std::string_view sectionName = ini::NormalSectionName(section);
    const std::string_view keyName = *ini::NormalKeyName(key);
    m_text.append(sectionName).append(keyName);
    // The flag marks a removal, not the zero length, which an empty value would have too.
    m_edits.push_back({static_cast<std::uint32_t>(sectionName.size()),
                       static_cast<std::uint32_t>(keyName.size()), 0, true});
    return true;
}

// The batch keeps its edits, so a second Commit makes them again.
Outcome ProfileWriteBatch::Commit(std::string* reason, bool durable) const {
    try {
        std::vector<ini::Document::Edit> edits;
        edits.reserve(m_edits.size());
        // The edits passed on are views into m_text, which must not change until WriteSettled
        // returns.
        std::string_view text = m_text;
        for (const Edit& edit : m_edits) {
            edits.push_back({text.substr(0, edit.section), text.substr(edit.section, edit.key),
                             text.substr(edit.section + edit.key, edit.value), edit.remove});
            // Moves to the next edit: for lengths 1, 3 and 2 six characters go. This works only
            // while m_edits keeps the order in which the text was appended.
            text.remove_prefix(edit.section + edit.key + edit.value);
        }
        ParseCache& cache = ParseCache::Instance();
        // A unique_lock, since StepBeforeReplace releases it while the caller's step runs.
        std::unique_lock lock(cache.Mutex());
        // Cleared for each commit, because the write only ever sets it to true.
        m_conditionFailed = false;
        WriteSetup setup{durable, m_force, m_observer, m_lookLate, &m_condition, &m_conditionFailed,
                         &m_steps};
        return WriteSettled(edits, m_path, setup, lock, reason);
    } catch (const std::bad_alloc&) {
        return Told(reason, Happened::Failed, lang::Text("profile.no-memory"));
    } catch (const std::exception& e) {
        return Told(reason, Happened::Failed, lang::Format("profile.save.error", {e.what()}));
    }
}

Outcome ProfileReplaceFile(const fs::path& path, const std::string& bytes, std::string* reason,
                           const WriteSteps& steps) {
    try {
        ParseCache& cache = ParseCache::Instance();
        std::unique_lock lock(cache.Mutex());
        if (std::string why; !UsablePath(path, &why))
            return Told(reason, Happened::Refused, std::move(why));
        fs::path target;
        FileFacts facts;
        // Why the file cannot be replaced, or empty.
        const auto check = [&]() -> std::string {
            // Fills target and facts as a side effect, so a second run also refreshes what the
            // replacement is given. A missing file passes and can be created.
            facts = ExamineFinal(path, target);
            if (facts.kind == FileKind::Folder || facts.kind == FileKind::Other)
                return lang::Format("profile.not-ordinary", {Quoted(path)});
            if (facts.kind == FileKind::Regular && facts.readOnly)
                return lang::Format("profile.read-only", {Quoted(path)});
            if (bytes.size() > kMaxProfileSize)
                return TooLarge(path);
            return {};
        };
        if (std::string why = check(); !why.empty())
            return Told(reason, Happened::Refused, std::move(why));
        if (steps.beforeReplace) {
            std::string why;
            // The lock was released during the step, so the file may have changed and is checked
            // again. If the step refuses, the check is skipped and why keeps the step's reason.
            if (!StepBeforeReplace(steps, lock, why) || !(why = check()).empty())
                return Told(reason, Happened::Refused, std::move(why));
        }
        // Dropped before the attempt, so that a failed replacement leaves no old image behind.
        cache.Drop(path);
        FileStamp after;
        std::string failure;
        ReplaceOptions options;
        options.target = facts;
        options.stopAt = steps.stopAt;
        // TargetChanged counts as a failure here too; nothing is tried again, unlike in
        // WriteSettled.
        if (ReplaceFileContent(target, bytes, options, after, failure) != ReplaceResult::Replaced)
            return Told(reason, Happened::Failed,
                        lang::Format("profile.not-saved", {Quoted(path), failure}));
        // Our own bytes: a write that follows builds on them at once.
        auto doc = std::make_shared<ini::Document>(bytes);
        // Bytes that make no usable document are still written; they are just not cached.
        if (doc->Usable())
            cache.Store(path, std::move(doc), after);
        return Outcome(Happened::Written);
    } catch (const std::exception& e) {
        return Told(reason, Happened::Failed, lang::Format("profile.save.error", {e.what()}));
    }
}

bool ProfileLookLate(const fs::path& path, std::string* reason) {
    try {
        ParseCache& cache = ParseCache::Instance();
        std::lock_guard lock(cache.Mutex());
        const Late late = LookLate(cache, path, reason);
        if (late == Late::Failed)
            return false;
        // Lets the caller tell two false results apart: with a reason the carry-over failed, with
        // an empty one there was nothing to carry or it is still waiting.
        if (reason)
            reason->clear();
        return late == Late::Applied;
    } catch (const std::exception& e) {
        return Fail(reason, lang::Format("profile.save.error", {e.what()}));
    }
}

}  // namespace velkin
