#pragma once
// The atomic replace: new bytes put in place of a file so that it holds its
// old content or the new, never a part, whatever happens to the writing
// process. The bytes go to a temporary file beside the target (see
// TempFiles.h), which is then renamed over it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "profile/FileRead.h"
#include "profile/WritePoints.h"

namespace velkin {

// The file a write to path must replace: path itself, or the file its
// symbolic links (on Windows also junctions) finally name, so that a link
// stays a link and the edit reaches the file it names. A folder reached
// through a link needs nothing: the rename happens in the folder it names.
std::filesystem::path FinalTarget(const std::filesystem::path& path);

// FinalTarget(path) into `target`, and a look at that file (Examine): one
// query where path is no link.
FileFacts ExamineFinal(const std::filesystem::path& path, std::filesystem::path& target);

// The file a replace took out of the target's name, kept for a moment: a
// program that opened the target before the rename and writes into it after
// writes into a file nobody reads again, and a look at this one shows that
// write. Natively an open descriptor; on Windows nothing is kept: the
// rename cannot replace a file a program holds open to write.
class ReplacedFile {
public:
    ReplacedFile() = default;
    ~ReplacedFile() { Close(); }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;
    ReplacedFile(ReplacedFile&& other) noexcept { *this = std::move(other); }
    ReplacedFile& operator=(ReplacedFile&& other) noexcept;

    bool Kept() const { return m_handle >= 0; }
    // Whether it was written since the bytes the replacement was built on
    // (given by their hash, std::hash of the text): its stamp moved, or,
    // within a clock tick of the read, its bytes differ.
    bool Changed(std::size_t readHash) const;
    // Its whole content now and the stamp of those bytes; false when it
    // cannot be read (or is too large to be a profile).
    bool Read(std::string& bytes, FileStamp& stamp) const;
    // False once no program can write into it any more: no one holds it open
    // to write and it has no name left to be opened by (a look then need not
    // wait for a late write). True whenever that cannot be told.
    bool MayBeWrittenLate() const;
    void Close();

    // Set by the replace: the open file and the stamp its bytes had.
    void Keep(int handle, const FileStamp& read, bool ownWrite);

private:
    int m_handle = -1;  // a descriptor
    FileStamp m_read;
    bool m_ownWrite = false;
};

// The state of the target that new bytes were built on.
struct BuiltOn {
    bool missing = false;    // there was no such file
    FileStamp stamp;         // otherwise the stamp of the bytes read from it
    std::string_view bytes;  // and those bytes
    // Those bytes are what our own write left: their stamp tells them from
    // a later change sooner (FileStamp::Unsettled).
    bool ownWrite = false;
};

// The points of a replacement at which a test may stop it as a kill would.
enum class ReplaceStep {
    Created,    // the temporary file exists, empty
    Written,    // it holds the new bytes, not yet flushed
    Flushed,    // flushed, its modes carried over; the rename is next
    Exchanged,  // natively, exchanged with the target: it holds the old bytes
};

struct ReplaceOptions {
    // The bytes reach the disk before the rename (fsync / FlushFileBuffers),
    // so that after a power cut the file holds the old content or the new.
    bool durable = true;
    // Windows: rename by path (MoveFileEx) instead of through the temporary
    // file's handle; the fallback, chosen by tests.
    bool renameByPath = false;
    // When given, the target is looked at again after the flush, just before
    // the rename (on Windows held against writers until the rename: see
    // FileHold), and nothing is replaced when it is no longer in that state:
    // another program changed it since it was read, and a rename would undo
    // that change or make a part of its write final. Natively the rename is
    // an exchange where the system has one, and what it took out is looked
    // at once more: if another program's file slipped in after the look, it
    // is put back at once.
    std::optional<BuiltOn> builtOn;
    // The target as the caller looked at it (ExamineFinal), which spares a
    // look here. Taken only when its stamp is builtOn's (or without
    // builtOn): what is carried over to the new file then belongs to the
    // state the last look finds unchanged, since a change of attributes,
    // mode or owner moves the stamp.
    std::optional<FileFacts> target;
    // Tests only: asked at each step; true stops the replacement there as a
    // kill would, with nothing after it (no clean-up), and it fails.
    std::function<bool(ReplaceStep)> stopAt;

    bool StopsAt(ReplaceStep step) const { return stopAt && stopAt(step); }
    // Called at each moment another program can act (WritePoints.h); tests only.
    WriteObserver* observer = nullptr;
    // When given, with builtOn an existing file, receives the file the
    // exchange took out, still open (see ReplacedFile).
    ReplacedFile* replaced = nullptr;

    // `target` where it may stand for a look at the target now, else null.
    const FileFacts* TargetLook() const {
        if (!target || (builtOn && !builtOn->missing && target->stamp != builtOn->stamp))
            return nullptr;
        return &*target;
    }
};

enum class ReplaceResult {
    Replaced,
    TargetChanged,  // options.builtOn no longer holds: nothing was replaced
    Failed,
};

// Replaces target's content with bytes, creating target when missing. The new
// file keeps what the old one was: natively its mode, group and owner (the
// owner where the system allows it, as it does for root); on Windows its
// hidden, system, archive and not-indexed attributes and its creation time.
// Leftover temporary files of killed writers of the same target are removed
// on the way. Replaced: `after` is the new file's stamp. Otherwise the target
// is unchanged and no temporary file is left; on Failed `failure` completes
// the sentence "The file ... could not be saved: ".
[[nodiscard]] ReplaceResult ReplaceFileContent(const std::filesystem::path& target,
                                               std::string_view bytes,
                                               const ReplaceOptions& options, FileStamp& after,
                                               std::string& failure);

}  // namespace velkin
