#pragma once
// The atomic replace in its steps, inside this layer: the procedure that
// takes them in order is one (AtomicReplace.cpp); each system makes them
// with its own calls (AtomicReplacePosix.cpp, AtomicReplaceWindows.cpp).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "profile/AtomicReplace.h"
#include "profile/FileRead.h"

namespace velkin {

// The temporary file a replacement writes beside the target.
class TempFile {
public:
    enum class Opened { Yes, NameTaken, Failed };

    TempFile() = default;
    // Closes it; the file stays, as after a kill.
    ~TempFile() { Close(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates a new file of that name (never opens one that exists) for the
    // target as it is: `old`, when `exists`.
    Opened Open(const std::filesystem::path& path, const FileFacts& old, bool exists);
    bool Write(std::string_view bytes);
    // What the file replaced has that ours keeps: natively its owner, group
    // and mode (a new file the mode a new file gets), on Windows its
    // creation time (its attributes came with Open).
    void CarryOver(const FileFacts& old, bool exists);
    bool Flush();
    void Close();
    // Closes it and removes it.
    void Remove();
    // The system's words for the last call of these that failed.
    std::string Error() const;

    const std::filesystem::path& Path() const { return m_path; }
    // The open file: a descriptor natively, a HANDLE on Windows; -1 when closed.
    std::intptr_t Handle() const { return m_handle; }

private:
    std::filesystem::path m_path;
    std::intptr_t m_handle = -1;
    unsigned long m_error = 0;  // errno or GetLastError()
};

// The text id of why the target cannot be replaced at all (looked up only
// then), or null; `folder` gets the look
// at its folder that the sweep of leftovers takes.
const char* RefusesTarget(const std::filesystem::path& target, const FileFacts& old,
                          FileFacts& folder);

// The temporary file, written and flushed, takes the target's name: where
// the replacement must build on the target as read, the last look at it and
// the rename the system allows, and what follows (ReplaceOptions::builtOn);
// `after` gets the stamp of the file left.
ReplaceResult PutInPlace(TempFile& temp, const std::filesystem::path& target,
                         const ReplaceOptions& options, FileStamp& after, std::string& failure);

// A replacement that failed, with the words for it.
ReplaceResult ReplaceFailed(std::string& failure, std::string text);
// It failed once its temporary file was made: that file goes.
ReplaceResult Abandon(TempFile& temp, std::string& failure, std::string text);
// Stopped at a test's seam as a kill would stop it: the temporary file stays.
ReplaceResult StoppedAtSeam(TempFile& temp, std::string& failure);

}  // namespace velkin
