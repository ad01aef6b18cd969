#pragma once
// Whether the system refuses to let this process write a file, beyond its
// read-only mark: permissions (an access list on Windows, the mode for
// another owner natively) or a read-only file system.
#include <filesystem>

namespace velkin {

// True when the file exists and opening it for writing is refused. The file
// is opened and closed again: nothing is written, its stamp stays. A file
// another program holds open is not refused (that passes).
bool RefusesWriting(const std::filesystem::path& path);

}  // namespace velkin
