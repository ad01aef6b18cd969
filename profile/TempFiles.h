#pragma once
// The names of the temporary files a replacement writes beside its target:
// "<name>.~vk<hash><process>-<random>.tmp", where <hash> is that of the
// target's name. The name is cut so the whole fits any file-name limit (255
// units), so a target with the longest name the system allows still has one.
// A name of this pattern whose hash is the target's, and whose writer is no
// longer running, is a leftover of a writer killed in the middle: safe to
// remove.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "profile/FileRead.h"

namespace velkin {

// The temporary name beside target for the running process.
std::filesystem::path TempNameFor(const std::filesystem::path& target, std::uint32_t random);

// The writer's process ID when name is one of target's temporary names.
std::optional<std::uint32_t> TempWriterOf(const std::filesystem::path& target,
                                          const std::filesystem::path& name);

// The name of the target a temporary name was made for, when it holds that
// name whole (its hash is that name's); none for any other name.
std::optional<std::filesystem::path> TempTargetOf(const std::filesystem::path& name);

// How long after its last change a temporary file of a writer that is gone
// is taken for a leftover: a write takes milliseconds.
inline constexpr int kLeftoverAgeSeconds = 10;

// Removes from `folder` the temporary files of this program's replacements
// that a kill or a power cut stopped in the middle: the files for which
// `writerOf` gives a writer (a temporary name of a target it accepts), whose
// writer is no longer running (or is this process, which writes one file at
// a time and is not writing now), last changed more than kLeftoverAgeSeconds
// before `now` (StampClockNow). Another program's file, and the temporary
// file of a write under way, stay. Returns how many went.
int RemoveInterruptedTemps(
    const std::filesystem::path& folder,
    const std::function<std::optional<std::uint32_t>(const std::filesystem::path&)>& writerOf,
    std::int64_t now);

std::uint32_t CurrentProcessId();
bool ProcessIsRunning(std::uint32_t id);

// Removes the leftovers of target's killed writers from its folder; a
// temporary file of a writer still running (another instance saving the same
// file at this moment) is left alone. Returns how many went. `folderLook` is
// a look at target's folder taken just now: the folder is listed only when it
// changed since this process last wrote target (a listing costs half a
// millisecond under Wine; a look at the folder's stamp, a few microseconds).
int RemoveLeftoverTemps(const std::filesystem::path& target, const FileFacts& folderLook);

// After a write of target, whose stamp is now `written`: its folder as it is
// now holds none of its leftovers.
void NoteFolderSwept(const std::filesystem::path& target, const FileStamp& written);

// Whether target's folder (a look just taken) and target (its stamp) are
// still as this process's last write of target left them: nothing was
// added to the folder, taken from it or changed in its flags or modes since,
// and target is the very file that write made.
bool AsLastWriteLeft(const std::filesystem::path& target, const FileFacts& folder,
                     const FileStamp& stamp);

// The folder a replacement of target writes its temporary file in.
std::filesystem::path FolderOf(const std::filesystem::path& target);

}  // namespace velkin
