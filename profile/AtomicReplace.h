#pragma once
// The atomic replace: new bytes put in place of a file so that it holds its
// old content or the new, never a part, whatever happens to the writing
// process. The bytes go to a temporary file beside the target (see
// TempFiles.h), which is then renamed over it.
#include <filesystem>
#include <string>
#include <string_view>

#include "profile/FileRead.h"

namespace velkin {

// The file a write to path must replace: path itself, or the file its
// symbolic links (on Windows also junctions) finally name, so that a link
// stays a link and the edit reaches the file it names. A folder reached
// through a link needs nothing: the rename happens in the folder it names.
std::filesystem::path FinalTarget(const std::filesystem::path& path);

struct ReplaceOptions {
    // The bytes reach the disk before the rename (fsync / FlushFileBuffers),
    // so that after a power cut the file holds the old content or the new.
    bool durable = true;
    // Windows: rename by path (MoveFileEx) instead of through the temporary
    // file's handle; the fallback, chosen by tests.
    bool renameByPath = false;
};

// Replaces target's content with bytes, creating target when missing. The new
// file keeps what the old one was: natively its mode, group and owner (the
// owner where the system allows it, as it does for root); on Windows its
// hidden, system, archive and not-indexed attributes and its creation time.
// Leftover temporary files of killed writers of the same target are removed
// on the way. On success *after is the new file's stamp. On failure the
// target is unchanged, no temporary file is left, and *failure completes the
// sentence "The file ... could not be saved: ".
bool ReplaceFileContent(const std::filesystem::path& target, std::string_view bytes,
                        const ReplaceOptions& options, FileStamp& after, std::string& failure);

}  // namespace velkin
