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
#include <optional>
#include <string>

#include "profile/FileRead.h"

namespace velkin {

// The temporary name beside target for the running process.
std::filesystem::path TempNameFor(const std::filesystem::path& target, std::uint32_t random);

// The writer's process ID when name is one of target's temporary names.
std::optional<std::uint32_t> TempWriterOf(const std::filesystem::path& target,
                                          const std::filesystem::path& name);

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
