// The atomic replace's steps, on Windows (ReplaceSteps.h): CreateFileW
// (CREATE_NEW) beside the target with its attributes, write, flush, its
// creation time, a last look at the target held against writers (FileHold),
// then a rename through the temporary file's own handle (four calls into the
// system where a rename by path costs seven to ten). ReplaceFile is not used:
// under Wine it removes the original before it moves the new file in.
// Windows 10 renames over the held file; Wine and older Windows refuse to
// replace a file that is open, so there the hold ends just before the rename.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "lang/Texts.h"
#include "profile/AtomicReplace.h"
#include "profile/ReplaceSteps.h"
#include "profile/LongPath.h"
#include "profile/SystemError.h"
#include "profile/TempFiles.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

HANDLE HandleOf(const TempFile& temp) {
    return reinterpret_cast<HANDLE>(temp.Handle());
}

// The attributes a user or the game may have given the file; read-only is
// never carried (such a file is refused before).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The full path a rename by handle takes. The standard library's absolute()
// misreads the long form, which is full already.
std::wstring FullName(const fs::path& target) {
    const fs::path system = SystemPath(target);
    return system.native().rfind(L"\\\\?\\", 0) == 0 ? system.native()
                                                     : fs::absolute(target).native();
}

bool RenameByHandle(HANDLE file, const fs::path& target, bool replace) {
    const std::wstring name = FullName(target);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    return SetFileInformationByHandle(file, FileRenameInfo, info,
                                      static_cast<DWORD>(buffer.size())) != FALSE;
}

// Whether the last look finds the target as the replacement was built on.
bool StillAsBuilt(const BuiltOn& built, FileHold& hold) {
    if (hold.Busy())
        return false;  // a program has it open to write: it is being written
    if (built.missing)
        return hold.Facts().kind == FileKind::Missing;
    if (hold.Facts().kind != FileKind::Regular || hold.Facts().stamp != built.stamp)
        return false;
    // Within a tick of the file system's clock after a change, a rewrite of
    // the same size keeps the stamp: the bytes tell.
    return !built.stamp.Unsettled(StampClockNow(), false) || hold.Holds(built.bytes);
}

// Second names of replaced files that could not be removed at once (a
// program held the file without sharing its deletion): removed at the next
// write. Under the profile functions' lock, as every write.
std::vector<fs::path>& NamesLeft() {
    static std::vector<fs::path> names;
    return names;
}

bool Removed(const fs::path& name) {
    if (DeleteFileW(SystemPath(name).c_str()))
        return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void RemoveName(const fs::path& name) {
    if (!Removed(name))
        NamesLeft().push_back(name);
}

void RemoveNamesLeft() {
    std::erase_if(NamesLeft(), Removed);
}

// Whether a program holds the file open without sharing its deletion: what
// makes a rename over it fail (Wine says "access denied" then).
bool HeldWithoutDeleteSharing(const fs::path& target) {
    HANDLE file = CreateFileW(SystemPath(target).c_str(), DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Whether this system renames over a file that is held open; -1 untried.
std::atomic<int> g_renamesOverHeld{-1};

// A rename with POSIX semantics (Windows 10 and later): the target may be
// open, shared for deletion, and is replaced all the same.
bool RenameOverHeld(HANDLE file, const fs::path& target) {
    if (g_renamesOverHeld == 0)
        return false;
    constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
    constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    const std::wstring name = FullName(target);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // The flags take the place of ReplaceIfExists in this form of the call.
    const DWORD flags = kReplaceIfExists | kPosixSemantics;
    std::memcpy(buffer.data(), &flags, sizeof flags);
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    if (SetFileInformationByHandle(file, kRenameInfoEx, info, static_cast<DWORD>(buffer.size()))) {
        g_renamesOverHeld = 1;
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION ||
        error == ERROR_NOT_SUPPORTED)
        g_renamesOverHeld = 0;  // not here: let go before each rename
    return false;
}

// Whether a rename that failed with `error` met another program rather than
// a fault: the file came into being where it was missing, or a program holds
// it open without sharing its deletion (a game writing it). The write then
// starts over, as while the file is written.
bool RenameMeetsAnother(DWORD error, bool replace, bool builtOn, const fs::path& target) {
    if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
        return true;
    return builtOn && (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                       (error == ERROR_ACCESS_DENIED && HeldWithoutDeleteSharing(target)));
}

// The file replaced, through its second name, as it is now: written since
// the last look, it goes back in place of ours (true), and the write starts
// over on it.
bool PutBackIfWritten(const fs::path& aside, const BuiltOn& built, const fs::path& target) {
    const FileFacts out = Examine(aside);
    const bool asRead = out.kind == FileKind::Regular && out.stamp.size == built.stamp.size &&
                        out.stamp.modified == built.stamp.modified &&
                        (!built.stamp.Unsettled(StampClockNow(), false) ||
                         HoldsExactly(aside, built.bytes, nullptr));
    return !asRead && MoveFileExW(SystemPath(aside).c_str(), SystemPath(target).c_str(),
                                  MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

// Nothing is kept here: see ReplacedFile.
ReplacedFile& ReplacedFile::operator=(ReplacedFile&& other) noexcept {
    m_handle = std::exchange(other.m_handle, -1);
    m_read = other.m_read;
    return *this;
}

void ReplacedFile::Keep(int handle, const FileStamp& read, bool ownWrite) {
    m_handle = handle;
    m_read = read;
    m_ownWrite = ownWrite;
}

void ReplacedFile::Close() {
    m_handle = -1;
}

bool ReplacedFile::Changed(std::size_t) const {
    return false;
}

bool ReplacedFile::Read(std::string&, FileStamp&) const {
    return false;
}

bool ReplacedFile::MayBeWrittenLate() const {
    return false;
}

fs::path FinalTarget(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    HANDLE file = CreateFileW(SystemPath(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return path;  // a broken link: replaced as itself, as a missing file would be created
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(file);
    if (length == 0 || length >= final.size())
        return path;
    final.resize(length);
    return fs::path(final);
}

TempFile::Opened TempFile::Open(const fs::path& path, const FileFacts& old, bool exists) {
    Close();
    m_path = path;
    const DWORD attributes = exists && (old.attributes & kKeptAttributes)
                                 ? old.attributes & kKeptAttributes
                                 : FILE_ATTRIBUTE_NORMAL;
    const HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                    CREATE_NEW, attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_error = GetLastError();
        return m_error == ERROR_FILE_EXISTS || m_error == ERROR_ALREADY_EXISTS ? Opened::NameTaken
                                                                               : Opened::Failed;
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
    return Opened::Yes;
}

bool TempFile::Write(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(HandleOf(*this), bytes.data() + done, chunk, &written, nullptr) ||
            written == 0) {
            m_error = GetLastError();
            return false;
        }
        done += written;
    }
    return true;
}

void TempFile::CarryOver(const FileFacts& old, bool exists) {
    if (!exists)
        return;
    const auto created = static_cast<std::uint64_t>(old.stamp.identity);
    FILETIME time{static_cast<DWORD>(created), static_cast<DWORD>(created >> 32)};
    SetFileTime(HandleOf(*this), &time, nullptr, nullptr);
}

bool TempFile::Flush() {
    if (FlushFileBuffers(HandleOf(*this)))
        return true;
    m_error = GetLastError();
    return false;
}

void TempFile::Close() {
    if (m_handle != -1)
        CloseHandle(HandleOf(*this));
    m_handle = -1;
}

void TempFile::Remove() {
    Close();
    DeleteFileW(SystemPath(m_path).c_str());
}

std::string TempFile::Error() const {
    return SystemMessage(static_cast<DWORD>(m_error));
}

const char* RefusesTarget(const fs::path& target, const FileFacts& old, FileFacts& folder) {
    if (old.kind == FileKind::Folder)
        return "replace.is-folder";
    folder = Examine(FolderOf(target));
    return nullptr;
}

ReplaceResult PutInPlace(TempFile& temp, const fs::path& target, const ReplaceOptions& options,
                         FileStamp& after, std::string& failure) {
    static std::mt19937 random{std::random_device{}()};
    const fs::path& tempPath = temp.Path();
    // A file that was missing must still be missing: no replacing then.
    const bool replace = !options.builtOn || !options.builtOn->missing;
    // Where the hold must end before the rename, a second name of the file
    // is made first: after the rename it still reaches the file replaced,
    // and shows a program's write into it in that gap, which then goes back
    // in place of ours.
    std::optional<fs::path> aside;
    const auto dropAside = [&] {
        if (aside)
            RemoveName(*aside);
        aside.reset();
    };
    RemoveNamesLeft();
    std::optional<FileHold> hold;
    if (options.builtOn) {
        if (options.observer)
            options.observer->At(WritePoint::BeforeLastLook, target);
        hold.emplace(target);
        if (!StillAsBuilt(*options.builtOn, *hold)) {
            hold.reset();
            Abandon(temp, failure, {});
            return ReplaceResult::TargetChanged;
        }
        // Made while held, no writer can be in it now. It moves the file's
        // change time and nothing else.
        if (replace && !options.renameByPath && g_renamesOverHeld != 1) {
            const fs::path link = TempNameFor(target, static_cast<std::uint32_t>(random()));
            if (CreateHardLinkW(SystemPath(link).c_str(), SystemPath(target).c_str(), nullptr))
                aside = link;
        }
    }
    // Held until the rename where the system replaces a held file; elsewhere
    // (Wine, Windows before 10) let go just before it.
    bool renamed =
        hold && replace && !options.renameByPath && RenameOverHeld(HandleOf(temp), target);
    if (hold)
        hold->Release();
    if (!renamed && hold && replace) {
        // Let go before the rename: one more look at the stamp, the last
        // system call before it, so that a file renamed onto the name while
        // the hold was let go is not replaced (the hold's look may have
        // compared the bytes, which takes longer).
        FileStamp now = Examine(target).stamp;
        if (aside)
            now.changed = options.builtOn->stamp.changed;
        if (now != options.builtOn->stamp) {
            hold.reset();
            dropAside();
            Abandon(temp, failure, {});
            return ReplaceResult::TargetChanged;
        }
    }
    if (!renamed && options.observer && options.builtOn)
        options.observer->At(WritePoint::BeforeExchange, target);
    if (!renamed)
        renamed = !options.renameByPath && RenameByHandle(HandleOf(temp), target, replace);
    temp.Close();
    if (!renamed) {
        renamed = MoveFileExW(SystemPath(tempPath).c_str(), SystemPath(target).c_str(),
                              replace ? MOVEFILE_REPLACE_EXISTING : 0) != FALSE;
        if (!renamed) {
            const DWORD error = GetLastError();
            dropAside();
            if (RenameMeetsAnother(error, replace, options.builtOn.has_value(), target)) {
                Abandon(temp, failure, {});
                return ReplaceResult::TargetChanged;
            }
            return Abandon(temp, failure,
                           lang::Format("replace.not-replaced", {SystemMessage(error)}));
        }
    }
    hold.reset();
    if (options.observer && options.builtOn)
        options.observer->At(WritePoint::AfterExchange, target);
    if (aside) {
        if (PutBackIfWritten(*aside, *options.builtOn, target)) {
            aside.reset();
            return ReplaceResult::TargetChanged;
        }
        // Not kept past the write: on Windows a program that holds the file
        // open to write keeps the rename out (it fails and the write starts
        // over), so no writer of the replaced file is left to look for.
        dropAside();
    }
    if (options.observer && options.builtOn)
        options.observer->At(WritePoint::AfterCheck, target);
    // After the handle is closed: closing may still set the last-write time.
    after = Examine(target).stamp;
    NoteFolderSwept(target, after);
    return ReplaceResult::Replaced;
}

}  // namespace velkin
