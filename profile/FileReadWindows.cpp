// Reading, on Windows. The stamp comes from the query the system itself
// answers GetFileAttributesEx with (NtQueryFullAttributesFile), because it
// also gives the change time, which moves with every write of the file, also
// one that restores its last-write time; GetFileAttributesEx drops it.
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

#include "profile/FileRead.h"
#include "profile/LongPath.h"

namespace velkin {
namespace {

struct NetworkOpenInformation {
    LARGE_INTEGER creationTime;
    LARGE_INTEGER lastAccessTime;
    LARGE_INTEGER lastWriteTime;
    LARGE_INTEGER changeTime;
    LARGE_INTEGER allocationSize;
    LARGE_INTEGER endOfFile;
    ULONG fileAttributes;
};

using QueryFullAttributes = LONG(NTAPI*)(POBJECT_ATTRIBUTES, NetworkOpenInformation*);
using DosPathToNtPath = BOOLEAN(NTAPI*)(PCWSTR, PUNICODE_STRING, PWSTR*, PVOID);
using FreeUnicodeString = VOID(NTAPI*)(PUNICODE_STRING);

struct NtFunctions {
    QueryFullAttributes query = nullptr;
    DosPathToNtPath toNtPath = nullptr;
    FreeUnicodeString free = nullptr;

    NtFunctions() {
        if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
            query = reinterpret_cast<QueryFullAttributes>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryFullAttributesFile")));
            toNtPath = reinterpret_cast<DosPathToNtPath>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlDosPathNameToNtPathName_U")));
            free = reinterpret_cast<FreeUnicodeString>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlFreeUnicodeString")));
        }
    }
    bool Usable() const { return query && toNtPath && free; }
};

const NtFunctions& Nt() {
    static const NtFunctions functions;
    return functions;
}

std::int64_t Ticks(const LARGE_INTEGER& time) {
    return static_cast<std::int64_t>(time.QuadPart);
}

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

FileFacts FactsOf(ULONG attributes, std::uint64_t size, std::int64_t modified, std::int64_t changed,
                  std::int64_t created) {
    FileFacts facts;
    facts.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder
                 : (attributes & FILE_ATTRIBUTE_DEVICE)  ? FileKind::Other
                                                         : FileKind::Regular;
    facts.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    facts.stamp.size = size;
    facts.stamp.modified = modified;
    facts.stamp.changed = changed;
    facts.stamp.identity = static_cast<std::uint64_t>(created);
    facts.attributes = attributes;
    return facts;
}

bool Missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME;
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// The facts of an open file, from the same fields the path query gives.
bool FactsOfHandle(HANDLE file, FileFacts& facts) {
    FILE_BASIC_INFO basic{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !GetFileSizeEx(file, &size))
        return false;
    facts = FactsOf(basic.FileAttributes, static_cast<std::uint64_t>(size.QuadPart),
                    Ticks(basic.LastWriteTime), Ticks(basic.ChangeTime), Ticks(basic.CreationTime));
    return true;
}

// Through a handle, which follows links to the file they name.
FileFacts ExamineOpened(const std::filesystem::path& path) {
    const Handle file(CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FileFacts facts;
    if (!file.Valid()) {
        facts.kind = Missing(GetLastError()) ? FileKind::Missing : FileKind::Unreachable;
        return facts;
    }
    if (!FactsOfHandle(file.Get(), facts))
        facts.kind = FileKind::Unreachable;
    return facts;
}

}  // namespace

std::int64_t StampClockNow() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return Ticks(now);
}

FileFacts ExamineNoFollow(const std::filesystem::path& path, bool& link) {
    link = false;
    const NtFunctions& nt = Nt();
    if (!nt.Usable())
        return ExamineOpened(path);
    UNICODE_STRING ntPath{};
    if (!nt.toNtPath(SystemPath(path).c_str(), &ntPath, nullptr, nullptr))
        return ExamineOpened(path);
    OBJECT_ATTRIBUTES object{};
    InitializeObjectAttributes(&object, &ntPath, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    NetworkOpenInformation info{};
    const LONG status = nt.query(&object, &info);
    nt.free(&ntPath);
    if (status < 0)
        return ExamineOpened(path);  // a failure says more through the documented call
    // A link reports itself here, not the file it names.
    link = (info.fileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return FactsOf(info.fileAttributes, static_cast<std::uint64_t>(info.endOfFile.QuadPart),
                   Ticks(info.lastWriteTime), Ticks(info.changeTime), Ticks(info.creationTime));
}

FileFacts Examine(const std::filesystem::path& path) {
    bool link = false;
    const FileFacts facts = ExamineNoFollow(path, link);
    return link ? ExamineOpened(path) : facts;
}

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes, FileStamp& stamp) {
    // No FILE_SHARE_WRITE: a program that has the file open to write it (the
    // game rewriting its profile in place) makes this open fail, so the bytes
    // read are never a part of its write; and while they are read no program
    // can start one.
    NoteFileRead(path, true);
    const Handle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
            return ReadResult::Busy;
        return Missing(error) ? ReadResult::Missing : ReadResult::Unreadable;
    }
    if (GetFileType(file.Get()) != FILE_TYPE_DISK)
        return ReadResult::NotAFile;
    for (int attempt = 0; attempt < 4; ++attempt) {
        FileFacts before;
        if (!FactsOfHandle(file.Get(), before))
            return ReadResult::Unreadable;
        if (before.kind != FileKind::Regular)
            return ReadResult::NotAFile;
        if (before.stamp.size > kMaxProfileSize)
            return ReadResult::TooLarge;
        bytes.assign(static_cast<std::size_t>(before.stamp.size), '\0');
        // Plain reads from the start: under Wine a read at a given offset
        // costs a round trip to the server, a plain one none.
        LARGE_INTEGER start{};
        if (attempt > 0 && !SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN))
            return ReadResult::Unreadable;
        std::size_t got = 0;
        while (got < bytes.size()) {
            DWORD n = 0;
            if (!ReadFile(file.Get(), bytes.data() + got, static_cast<DWORD>(bytes.size() - got),
                          &n, nullptr))
                return ReadResult::Unreadable;
            if (n == 0)
                break;  // shrank meanwhile: the stamps below differ
            got += n;
        }
        bytes.resize(got);
        FileFacts after;
        if (!FactsOfHandle(file.Get(), after))
            return ReadResult::Unreadable;
        stamp = after.stamp;
        if (before.stamp == after.stamp && got == stamp.size)
            return ReadResult::Ok;
    }
    return ReadResult::Busy;
}

bool HoldsExactly(const std::filesystem::path& path, std::string_view bytes,
                  const FileStamp* stamp) {
    NoteFileRead(path, false);
    const Handle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    FileFacts facts;
    if (!file.Valid() || !FactsOfHandle(file.Get(), facts) || (stamp && facts.stamp != *stamp))
        return false;
    std::vector<char> piece(64 * 1024);
    std::size_t at = 0;
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.Get(), piece.data(), static_cast<DWORD>(piece.size()), &n, nullptr))
            return false;
        if (n == 0)
            break;
        if (at + n > bytes.size() || bytes.compare(at, n, piece.data(), n) != 0)
            return false;
        at += n;
    }
    return at == bytes.size() && FactsOfHandle(file.Get(), facts) &&
           (!stamp || facts.stamp == *stamp);
}

FileHold::FileHold(const std::filesystem::path& path) {
    // Reading data, not only attributes: a share mode is checked only
    // against an open that asks for data.
    HANDLE held =
        CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        m_busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
        if (Missing(error))
            m_facts.kind = FileKind::Missing;
        else if (!m_busy)
            m_facts = Examine(path);  // no hold (a folder, no right to read): a look still
        return;
    }
    // The look itself by path, while held: under Wine a first query through
    // a new handle costs a round trip to the server. A file renamed over the
    // path since the open shows here, and is not the one built on.
    m_facts = Examine(path);
    m_handle = held;
}

bool FileHold::Holds(std::string_view bytes) {
    // No program can write the file while it is held: its size is the one
    // the look saw, and the bytes read are those it holds.
    if (!m_handle || m_facts.stamp.size != bytes.size() || m_compared)
        return false;
    m_compared = true;
    NoteFileRead({}, false);
    // Read on from the start where the new handle stands: under Wine a read
    // at a given offset costs a round trip to the server, a plain one none.
    std::vector<char> piece(std::min<std::size_t>(bytes.size(), 64 * 1024));
    for (std::size_t at = 0; at < bytes.size();) {
        const auto want = static_cast<DWORD>(std::min(piece.size(), bytes.size() - at));
        DWORD n = 0;
        if (!ReadFile(static_cast<HANDLE>(m_handle), piece.data(), want, &n, nullptr) || n == 0 ||
            bytes.compare(at, n, piece.data(), n) != 0)
            return false;
        at += n;
    }
    return true;
}

FileHold::~FileHold() {
    Release();
}

void FileHold::Release() {
    if (m_handle) {
        CloseHandle(static_cast<HANDLE>(m_handle));
        m_handle = nullptr;
    }
}

}  // namespace velkin
