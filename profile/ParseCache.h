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

enum class LookStatus { Ok, Missing, TooLarge, Unreadable };

inline constexpr std::uint64_t kReadFromFile = ~std::uint64_t{0};

struct Look {
    LookStatus status = LookStatus::Missing;
    // The image when Ok. Only the cache and the caller of the moment hold it:
    // a writer may move it to its new bytes in place (Document::Adopt).
    std::shared_ptr<ini::Document> doc;
    // Which content of the file the image holds: a new number for every new
    // content (a new parse, a write), the same for the same bytes. After a
    // write, builtOn is the version the write started from (0: from none, a
    // new file); kReadFromFile for a content read from the file.
    std::uint64_t version = 0;
    std::uint64_t builtOn = kReadFromFile;
};

class ParseCache {
public:
    static ParseCache& Instance();
    std::mutex& Mutex() { return m_mutex; }

    // The image of the file `key` names (the caller's path text), read from
    // `file` when the cached one may be stale. `facts`, when given, is a look
    // at the file taken just now, which spares a second metadata query.
    Look Current(const std::string& key, const std::filesystem::path& file,
                 const FileFacts* facts = nullptr);
    // The pinned image of the file, when a snapshot holds one: served with no
    // look at the disk, and no path to convert.
    std::optional<Look> Pinned(std::string_view key);
    // The same for a write, which builds on the file as it is on the disk
    // even while a snapshot pins it.
    Look CurrentForWrite(const std::string& key, const std::filesystem::path& file,
                         const FileFacts& facts);

    // After a write: doc is the file's image and stamp the stamp of its bytes.
    void Store(const std::string& key, std::shared_ptr<ini::Document> doc, const FileStamp& stamp);
    void Drop(const std::string& key);

    // While pinned, Current serves the pinned image without looking at the disk.
    void Pin(const std::string& key, const std::filesystem::path& file);
    void Unpin(const std::string& key);

private:
    struct Entry {
        std::string key;
        std::shared_ptr<ini::Document> doc;  // null: no readable file
        FileStamp stamp;
        std::uint64_t version = 0;
        std::uint64_t builtOn = kReadFromFile;
        bool unsettled = false;
        int pins = 0;
        std::uint64_t lastUse = 0;
    };
    Look Fresh(const std::string& key, const std::filesystem::path& file, const FileFacts& facts);
    Entry* Find(std::string_view key);
    Entry& Slot(std::string_view key);

    std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::uint64_t m_clock = 0;
    std::uint64_t m_versions = 0;  // the last content version given out
};

}  // namespace velkin
