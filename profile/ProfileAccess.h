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
// - Write: replaces only that key's line (key as spelled in the file, '=',
//   value, the line's own ending), appends a missing key after the section's
//   last non-blank line, a missing section at the end, creates a missing file.
//   The value is written bare, as given. Writing the value already stored
//   leaves the file untouched. The file is replaced atomically (through its
//   links, keeping its attributes, owner and mode: AtomicReplace.h) on the
//   content it has at that moment: another program's change is never
//   overwritten with stale bytes. A name or value holding CR or LF, an empty
//   key name, and a write that would make the file start with a byte-order
//   mark are refused; so is a file stored as UTF-16 (with or without a mark).
// - Files over 16 MB, or of so many tiny lines that they cannot be profiles,
//   are "too large to be a profile": reads give the default, writes fail.
#include <cstdint>
#include <string>
#include <vector>

namespace velkin {

inline constexpr std::int32_t kProfileBufferSize = 512;

std::int32_t ProfileReadString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, std::int32_t bufferSize, const char* path);

// As ProfileReadString, but the value comes as it stands after '=' (blanks
// trimmed), with no quote pair removed. The .plr readers split off the `//`
// comment first and remove quotes themselves, so `K="1" // say "hi"` keeps the
// comment's closing quote.
std::int32_t ProfileReadRawString(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, std::int32_t bufferSize, const char* path);

std::int32_t ProfileReadInt(const char* section, const char* key, std::int32_t defaultValue,
                            const char* path);

// The whole stored value as it stands after '=' (blanks trimmed, quotes kept),
// however long; false when the file, section or key is missing.
[[nodiscard]] bool ProfileReadRawValue(const char* section, const char* key, const char* path,
                         std::string& value);

// True when the value is in the file afterwards. On failure the file is
// unchanged and *reason (when given) holds a sentence a user can read.
// One write is a batch of one edit.
[[nodiscard]] bool ProfileWriteString(const char* section, const char* key, const char* value,
                                      const char* path, std::string* reason = nullptr);

// Several keys of one file written in one atomic replacement: all of them
// reach the file, or none. Edits are made in the order given, each as
// ProfileWriteString would make it; several of one key leave the last.
class ProfileWriteBatch {
public:
    explicit ProfileWriteBatch(std::string path);

    // Adds key = value. An edit that could never be stored (a line break, a
    // name that could not be found again, an empty key name) is refused with
    // a reason and not added; the rest of the batch is not affected.
    [[nodiscard]] bool Set(const char* section, const char* key, const char* value,
                           std::string* reason = nullptr);
    std::size_t Size() const { return m_edits.size(); }
    bool Empty() const { return m_edits.empty(); }

    // Writes every edit in one replacement of the file (none when the file
    // already stores them all). On failure the file is unchanged and *reason
    // says why. The batch stays as it is either way. Durable (the default):
    // the new bytes are on the disk before they replace the old ones, so a
    // power cut too leaves the old content or the new; it costs a flush of
    // the disk's cache (a few milliseconds), which only measurements skip.
    [[nodiscard]] bool Commit(std::string* reason = nullptr, bool durable = true) const;

private:
    std::string m_path;
    // Every name and value in one text, each edit its three lengths in it:
    // a batch of 816 edits makes a few allocations, not thousands.
    struct Edit {
        std::uint32_t section, key, value;
    };
    std::string m_text;
    std::vector<Edit> m_edits;
};

// The whole file: its bytes as they are now, or false with a reason (a
// missing file, a folder, one too large to be a profile).
[[nodiscard]] bool ProfileReadFile(const char* path, std::string& bytes,
                                   std::string* reason = nullptr);

// Puts bytes in place of the whole file (creating it when missing) in one
// atomic replacement, as a write replaces it: the file holds the old content
// or the new, never a part. False, with the file unchanged, and a reason.
[[nodiscard]] bool ProfileReplaceFile(const char* path, const std::string& bytes,
                                      std::string* reason = nullptr);

// Freshness: every read outside a snapshot checks the file's size and time
// stamp (and compares its bytes when it changed too recently for the stamp to
// be trusted), so a change made by another program is seen by the next read.
// A caller that reads many keys of one file at once (opening a profile reads
// 816) holds a snapshot for that time: while one is alive, reads of that path
// are served from the content loaded when it began, without touching the
// disk, plus every write made through ProfileWriteString to the same path.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(const char* path);
    ~ProfileSnapshot();
    ProfileSnapshot(const ProfileSnapshot&) = delete;
    ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;

private:
    std::string m_path;
    bool m_pinned = false;
};

}  // namespace velkin
