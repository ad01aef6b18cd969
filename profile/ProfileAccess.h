#pragma once
// Profile-file access: the only way the editor reads or writes a .plr file or
// its settings file. The three calls keep the contract of the platform's
// private-profile functions (section, key, default, buffer, path) so that
// callers read like the platform code they replace, but they are our own and
// they keep every byte of the file that a write was not asked to change.
//
// Contract
// - Lines end at CR, LF or CRLF; blanks (space, TAB, VT, FF) around lines,
//   names and values are ignored. Headers may hold blanks inside the brackets.
// - Names compare ignoring ASCII case; the first matching section and the first
//   matching key in it are used. One pair of enclosing identical quotes is
//   removed from a value read. No comment stripping: "1" // note reads as is.
// - A key name holding '=' matches the line whose text before its first '='
//   equals the name without its trailing '=' run ("Net Data Rate Max=").
// - Read: a missing file, section or key yields the default; otherwise at most
//   bufferSize - 1 characters and a NUL; the result counts the characters placed.
//   A pipe, a socket or a device reads as missing, at once (nothing waits for
//   a writer). While another program holds the file open to write (Windows;
//   see FileRead.h) a read waits up to a tenth of a second, then gives the
//   last whole content it saw, or the default.
// - Write: changes only the value on that key's line: the key as spelled, the
//   blanks, a quote pair a read drops (the value goes inside it, unless it
//   brings its own quotes) and a "//" comment with the blanks before it all
//   stay, unlike the platform's write, which drops quotes and comment. The
//   old value runs to its comment or the line's end, past any NUL a read
//   stops at, so none of it is left behind the new one. A missing key is
//   appended as Key=value after the section's last non-blank line, a
//   missing section at the end; a missing file is created. Writing
//   the value already stored leaves the file untouched.
// - A write builds only on a whole, settled file, and is atomic: the new
//   content goes to a temporary file that replaces the file (through its
//   links, keeping its attributes, owner and mode: AtomicReplace.h) only if,
//   looked at again just before the rename, the file is still what was read.
//   Otherwise, and while the bytes read end inside a line and the file
//   changed less than a quarter of a second before (a program may be in the
//   middle of writing it), the write starts over from the new content; after
//   about a second of that it is refused ("the profile is being written by
//   another program; nothing was changed, try again") and nothing is written.
//   (Natively nothing shows a program that stopped writing right after a line
//   ending, or for longer than that quarter of a second: its file is taken as
//   whole. On Windows the share mode keeps such a program out: FileRead.h.)
// - Refused before anything is written, with a reason: a value holding a line
//   break, a NUL or "//" (it would be read back cut); a section name that is
//   empty or holds ']' or a line break; a key name that is empty, starts with
//   '[' or ';', or holds a line break or a '=' before its trailing run; a
//   write that would make the file start with a byte-order mark; a file
//   stored as UTF-16 (with or without a mark); and, unless the batch is
//   forced, a file that is not a profile (WhyNotAProfile). A pipe, a socket
//   or a device is refused at once.
// - Files over 16 MB, or of so many tiny lines that they cannot be profiles,
//   are "too large to be a profile": reads give the default, writes fail.
//
// Paths: every call takes the file's path as a std::filesystem::path, which
// holds any name the system allows, of any length (on Windows a path of
// MAX_PATH characters or more goes to the system in its long form:
// LongPath.h). The three calls of the platform's contract also have its
// older form, which takes the path as 8-bit text in the system's ANSI code
// page, at most 511 bytes, as the platform's own functions do: that text is
// made a path (PathText.h) and used as the path is. A std::string is taken
// by none, so that no caller hands a path over as text by mistake. The
// reasons given are UTF-8 text: the path as PathForMessage shows it, the
// profile's names as ProfileTextForMessage shows them.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "profile/AtomicReplace.h"
#include "profile/Outcome.h"
#include "profile/WritePoints.h"

namespace velkin {

inline constexpr std::int32_t kProfileBufferSize = 512;

std::int32_t ProfileReadString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, std::int32_t bufferSize,
                               const std::filesystem::path& path);
std::int32_t ProfileReadString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, std::int32_t bufferSize, const char* path);
std::int32_t ProfileReadString(const char*, const char*, const char*, char*, std::int32_t,
                               const std::string&) = delete;

std::int32_t ProfileReadInt(const char* section, const char* key, std::int32_t defaultValue,
                            const std::filesystem::path& path);
std::int32_t ProfileReadInt(const char* section, const char* key, std::int32_t defaultValue,
                            const char* path);
std::int32_t ProfileReadInt(const char*, const char*, std::int32_t, const std::string&) = delete;

// The whole stored value as it stands after '=' (blanks trimmed, quotes kept),
// however long; false when the file, section or key is missing.
[[nodiscard]] bool ProfileReadRawValue(const char* section, const char* key,
                                       const std::filesystem::path& path, std::string& value);
bool ProfileReadRawValue(const char*, const char*, const std::string&, std::string&) = delete;

// Why a value can never be stored as a key's value, as a sentence a user
// can read; empty when it can be. The check a write makes, for a field that
// says it while the value is typed.
std::string WhyValueCannotBeStored(std::string_view value);
// The same for a section's name (empty, holding ']' or a line break) and a
// key's (empty, starting with '[' or ';', holding '=' before its end or a
// line break).
std::string WhySectionNameCannotBeStored(std::string_view section);
std::string WhyKeyNameCannotBeStored(std::string_view key);

// Why the bytes of the file at path are not a profile, as the sentence a
// write refusing the file gives; empty when they are one, or hold nothing
// but blank lines. Not a profile: no line is a section header, or most lines
// are neither a section, a key, a comment nor blank (other data). A first
// comment line holding NUL and other bytes, as the games write it, is a
// comment.
std::string WhyNotAProfile(std::string_view bytes, const std::filesystem::path& path);
// Why the file at path is none a write takes without being forced, as the
// sentence that write would give: not a profile (WhyNotAProfile), stored as
// UTF-16 text, or too large to be a profile. Empty for a profile, and for a
// file that is missing or cannot be read (the reads say so themselves).
std::string WhyNotAProfileFile(const std::filesystem::path& path);

// What a caller adds to a write of a profile (a batch's commit, a
// replacement of the whole file), at its place in the write.
struct WriteSteps {
    // Called once, after every check that can refuse the write (the file
    // not a profile, its encoding, its size, read-only, its folder, another
    // program writing it) and right before the file is replaced: the
    // editor's backup, so that a write refused leaves none. False refuses
    // the write with `reason`, and nothing is written. The write's lock is
    // not held meanwhile: the step may read and write other files.
    std::function<bool(std::string& reason)> beforeReplace;
    // Tests only: stops the replacement at a step as a kill would
    // (ReplaceOptions::stopAt).
    std::function<bool(ReplaceStep)> stopAt;
};

// True when the value is in the file afterwards. On failure the file is
// unchanged and *reason (when given) holds a sentence a user can read.
// One write is a batch of one edit.
[[nodiscard]] bool ProfileWriteString(const char* section, const char* key, const char* value,
                                      const std::filesystem::path& path,
                                      std::string* reason = nullptr);
[[nodiscard]] bool ProfileWriteString(const char* section, const char* key, const char* value,
                                      const char* path, std::string* reason = nullptr);
bool ProfileWriteString(const char*, const char*, const char*, const std::string&,
                        std::string* = nullptr) = delete;

// Several keys of one file written in one atomic replacement: all of them
// reach the file, or none. Edits are made in the order given, each as
// ProfileWriteString would make it; several of one key leave the last.
class ProfileWriteBatch {
public:
    explicit ProfileWriteBatch(std::filesystem::path path);
    explicit ProfileWriteBatch(const std::string&) = delete;

    // Adds key = value. An edit that could never be stored is refused with a
    // reason and not added; the rest of the batch is not affected: a value
    // WhyValueCannotBeStored refuses; a section name that is empty or holds
    // ']' or a line break; a key name that is empty, starts with '[' or ';',
    // or holds '=' before its end or a line break.
    [[nodiscard]] bool Set(const char* section, const char* key, const char* value,
                           std::string* reason = nullptr);
    // Takes the key's line out of the file (the line a read of it finds,
    // with its line ending; nothing else moves). The section may be empty:
    // the keys before the file's first section. Refused, with a reason, for
    // a key name no line can hold. A key the file lacks changes nothing.
    [[nodiscard]] bool Remove(const char* section, const char* key, std::string* reason = nullptr);
    std::size_t Size() const { return m_edits.size(); }
    bool Empty() const { return m_edits.empty(); }

    // Writes every edit in one replacement of the file (none when the file
    // already stores them all: Unchanged). On failure the file is unchanged
    // and the outcome says why (its text also in *reason, when given). The
    // batch stays as it is either way. Durable (the default): the new bytes
    // are on the disk before they replace the old ones, so a power cut too
    // leaves the old content or the new; it costs a flush of the disk's
    // cache (a few milliseconds), which only measurements skip.
    Outcome Commit(std::string* reason = nullptr, bool durable = true) const;
    // Steps of the caller's own in the commit's write.
    void SetSteps(WriteSteps steps) { m_steps = std::move(steps); }

    // Writes even a file that is not a profile (see the contract above): the
    // editor's own settings file, or a user who insists.
    void Force() { m_force = true; }

    // After the commit, looks for up to `time` at the file it replaced for a
    // program that writes into it late (see ProfileLookLate): for a caller
    // that ends at once after its write (the command-line tool).
    void LookLateFor(std::chrono::milliseconds time) { m_lookLate = time; }
    // Called at each moment of the commit at which another program can act
    // on the file (WritePoints.h); for tests.
    void Observe(WriteObserver* observer) { m_observer = observer; }

    // A condition on the file the commit builds on, asked on every attempt
    // (so that a compare-and-set holds against the very bytes replaced):
    // given the stored value of a key (after '=', blanks trimmed, quotes
    // kept; none when the file lacks it), empty to write, or the sentence
    // that refuses the write. The commit then fails with that reason and
    // ConditionFailed() is true.
    using StoredValueOf =
        std::function<std::optional<std::string_view>(const char* section, const char* key)>;
    void OnlyIf(std::function<std::string(const StoredValueOf&)> condition) {
        m_condition = std::move(condition);
    }
    bool ConditionFailed() const { return m_conditionFailed; }

private:
    std::function<std::string(const StoredValueOf&)> m_condition;
    mutable bool m_conditionFailed = false;
    WriteObserver* m_observer = nullptr;
    std::chrono::milliseconds m_lookLate{0};
    std::filesystem::path m_path;
    bool m_force = false;
    WriteSteps m_steps;
    // Every name and value in one text, each edit its three lengths in it:
    // a batch of 816 edits makes a few allocations, not thousands.
    struct Edit {
        std::uint32_t section, key, value;
        bool remove = false;
    };
    std::string m_text;
    std::vector<Edit> m_edits;
};

// The whole file: its bytes as they are now (Read), or why not (a missing
// file, a folder, one too large to be a profile; the text also in *reason).
Outcome ProfileReadFile(const std::filesystem::path& path, std::string& bytes,
                        std::string* reason = nullptr);
bool ProfileReadFile(const std::string&, std::string&, std::string* = nullptr) = delete;

// Puts bytes in place of the whole file (creating it when missing) in one
// atomic replacement, as a write replaces it: the file holds the old content
// or the new, never a part. Written, or why not with the file unchanged
// (the text also in *reason).
Outcome ProfileReplaceFile(const std::filesystem::path& path, const std::string& bytes,
                           std::string* reason = nullptr, const WriteSteps& steps = {});
bool ProfileReplaceFile(const std::string&, const std::string&, std::string* = nullptr) = delete;

// A program that opened the profile before a write's rename and writes
// into it after writes into the file the write replaced, which nobody reads
// again. Natively that file is kept open for a second after each write and
// looked at by this call (and by the next write to the path): when it was
// written, its content, with that write's edits made again on it, replaces
// the file, as long as the file is still what the write left (otherwise the
// program wrote it again meanwhile, and that holds). True when it did: the
// file then holds the other program's change and ours, and is news to
// whoever watches it. False with *reason set when that write failed.
bool ProfileLookLate(const std::filesystem::path& path, std::string* reason = nullptr);

// Freshness: every read outside a snapshot checks the file's size and time
// stamp (and compares its bytes when it changed too recently for the stamp to
// be trusted), so a change made by another program is seen by the next read.
// A caller that reads many keys of one file at once (opening a profile reads
// 816) holds a snapshot for that time: while one is alive, reads of that path
// are served from the content loaded when it began, without touching the
// disk, plus every write made through ProfileWriteString to the same path.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(const std::filesystem::path& path);
    explicit ProfileSnapshot(const std::string&) = delete;
    ~ProfileSnapshot();
    ProfileSnapshot(const ProfileSnapshot&) = delete;
    ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;

private:
    std::filesystem::path m_path;
    bool m_pinned = false;
};

}  // namespace velkin
