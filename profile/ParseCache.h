#pragma once
// The cache of parsed files: a file is read and parsed once and kept with the
// stamp of its bytes (FileRead.h). A later look checks the stamp with one
// metadata query and reads the file again only when the stamp moved, or when
// the file changed so recently that a coarse clock could hide a change.
// While a snapshot pins a file, looks at it skip the disk altogether.
// Callers hold Mutex() around every call.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/FileRead.h"
#include "profile/IniDocument.h"

namespace velkin {

inline constexpr std::uint64_t kReadFromFile = ~std::uint64_t{0};

struct Look {
    ReadResult status = ReadResult::Missing;  // as a read of the file, whose image it gives
    // The image when Ok. Only the cache and the caller of the moment hold it:
    // a writer may move it to its new bytes in place (Document::Adopt).
    std::shared_ptr<ini::Document> doc;
    // Which content of the file the image holds: a new number for every new
    // content (a new parse, a write), the same for the same bytes. After a
    // write, builtOn is the version the write started from (0: from none, a
    // new file); kReadFromFile for a content read from the file.
    std::uint64_t version = 0;
    std::uint64_t builtOn = kReadFromFile;
    // The stamp of the image's bytes, and whether they are what our own
    // write put there (whole by construction).
    FileStamp stamp;
    bool ownWrite = false;
};

class ParseCache {
public:
    static ParseCache& Instance();
    std::mutex& Mutex() { return m_mutex; }

    // Entries are keyed by the path as the caller gave it (two spellings of
    // one file are two entries, as they were two texts before).

    // The image of the file at `path`, read again when the cached one may be
    // stale; while a snapshot pins it, the pinned image with no look at the
    // disk.
    Look Current(const std::filesystem::path& path, ini::Reading reading = ini::Reading::Whole);
    // The same for a write, which builds on the file as it is on the disk
    // even while a snapshot pins it: `file` is where the write lands (the
    // path's links followed), `facts` a look at it taken just now. A file
    // read afresh is read lazily: a write of a few keys finds their lines
    // without a parse of the file.
    Look CurrentForWrite(const std::filesystem::path& key, const std::filesystem::path& file,
                         const FileFacts& facts);

    // After our own write: doc is the file's image and stamp the stamp of its bytes.
    void Store(const std::filesystem::path& key, std::shared_ptr<ini::Document> doc,
               const FileStamp& stamp);
    void Drop(const std::filesystem::path& key);

    // While pinned, Current serves the pinned image without looking at the disk.
    void Pin(const std::filesystem::path& key);
    void Unpin(const std::filesystem::path& key);

private:
    struct Entry {
        std::filesystem::path key;
        std::shared_ptr<ini::Document> doc;  // null: no readable file
        FileStamp stamp;
        std::uint64_t version = 0;
        std::uint64_t builtOn = kReadFromFile;
        bool unsettled = false;
        bool ownWrite = false;
        int pins = 0;
        std::uint64_t lastUse = 0;
    };
    // What a look at the entry shows: its image (Missing without one), and
    // which content of the file that is.
    static Look Served(const Entry& entry);
    std::optional<Look> Pinned(const std::filesystem::path& key);
    Look Fresh(const std::filesystem::path& key, const std::filesystem::path& file,
               const FileFacts& facts, ini::Reading reading);
    Entry* Find(const std::filesystem::path& key);
    Entry& Slot(const std::filesystem::path& key);

    std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::uint64_t m_clock = 0;
    std::uint64_t m_versions = 0;  // the last content version given out
};

}  // namespace velkin
