#include "profile/ParseCache.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace velkin {
namespace {

// The editor has one profile and its settings file open; the command-line
// tool two. Beyond this the least recently used unpinned entry goes.
constexpr std::size_t kMaxEntries = 4;

// A look that found no image.
Look Without(ReadResult status) {
    Look look;
    look.status = status;
    return look;
}

}  // namespace

ParseCache& ParseCache::Instance() {
    static ParseCache cache;
    return cache;
}

ParseCache::Entry* ParseCache::Find(const std::filesystem::path& key) {
    for (Entry& entry : m_entries) {
        // The path as given, text for text: the components' comparison of
        // operator== would take "a//b" for "a/b".
        if (entry.key.native() == key.native()) {
            entry.lastUse = ++m_clock;
            return &entry;
        }
    }
    return nullptr;
}

ParseCache::Entry& ParseCache::Slot(const std::filesystem::path& key) {
    if (Entry* entry = Find(key))
        return *entry;
    if (m_entries.size() >= kMaxEntries) {
        auto victim = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->pins == 0 && (victim == m_entries.end() || it->lastUse < victim->lastUse))
                victim = it;
        }
        if (victim != m_entries.end())
            m_entries.erase(victim);
    }
    m_entries.push_back(Entry{key, nullptr, {}, 0, kReadFromFile, false, false, 0, ++m_clock});
    return m_entries.back();
}

void ParseCache::Drop(const std::filesystem::path& key) {
    // A pinned image stays: the snapshot holding it serves it to the end.
    std::erase_if(m_entries,
                  [&](const Entry& e) { return e.key.native() == key.native() && e.pins == 0; });
}

Look ParseCache::Served(const Entry& entry) {
    return Look{entry.doc ? ReadResult::Ok : ReadResult::Missing,
                entry.doc,
                entry.version,
                entry.builtOn,
                entry.stamp,
                entry.ownWrite};
}

Look ParseCache::Current(const std::filesystem::path& path, ini::Reading reading) {
    if (std::optional<Look> pinned = Pinned(path))
        return *pinned;
    const std::filesystem::path& key = path;
    const std::filesystem::path& file = path;
    Look look = Fresh(key, file, Examine(file), reading);
    // A program writing the file holds it for a few milliseconds: a read
    // waits that long, then shows the last whole content it saw, if any.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (look.status == ReadResult::Busy && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        look = Fresh(key, file, Examine(file), reading);
    }
    if (look.status == ReadResult::Busy) {
        if (Entry* cached = Find(key); cached && cached->doc)
            return Served(*cached);
    }
    return look;
}

std::optional<Look> ParseCache::Pinned(const std::filesystem::path& key) {
    if (Entry* cached = Find(key); cached && cached->pins > 0)
        return Served(*cached);
    return std::nullopt;
}

Look ParseCache::CurrentForWrite(const std::filesystem::path& key,
                                 const std::filesystem::path& file, const FileFacts& facts) {
    return Fresh(key, file, facts, ini::Reading::Lazy);
}

Look ParseCache::Fresh(const std::filesystem::path& key, const std::filesystem::path& file,
                       const FileFacts& now, ini::Reading reading) {
    Entry* cached = Find(key);
    if (now.kind != FileKind::Regular) {
        Drop(key);
        return Without(now.kind == FileKind::Missing ? ReadResult::Missing
                       : now.kind == FileKind::Other ? ReadResult::NotAFile
                                                     : ReadResult::Unreadable);
    }
    if (now.stamp.size > kMaxProfileSize) {
        Drop(key);
        return Without(ReadResult::TooLarge);
    }
    if (cached && cached->doc && cached->stamp == now.stamp && !cached->unsettled)
        return Served(*cached);
    const std::int64_t readAt = StampClockNow();
    if (cached && cached->doc && cached->stamp == now.stamp &&
        HoldsExactly(file, cached->doc->Bytes(), &now.stamp)) {
        // Changed too recently for the stamp to tell: the bytes did, compared
        // in pieces, with no second copy of the file.
        cached->unsettled = now.stamp.Unsettled(readAt, false);
        cached->ownWrite = false;
        return Served(*cached);
    }

    std::string bytes;
    FileStamp stamp;
    const ReadResult read = ReadWholeFile(file, bytes, stamp);
    if (read != ReadResult::Ok) {
        // Being written: the image stays as it was, for the next look.
        if (read != ReadResult::Busy)
            Drop(key);
        return Without(read);
    }
    cached = Find(key);
    std::shared_ptr<ini::Document> doc;
    if (cached && cached->doc && cached->doc->Bytes() == bytes) {
        doc = cached->doc;  // touched, not changed: the parse stays
    } else {
        if (cached)
            cached->doc.reset();  // never two images of one file at once
        doc = std::make_shared<ini::Document>(std::move(bytes), reading);
    }
    if (!doc->Usable()) {
        Drop(key);
        return Without(ReadResult::TooLarge);
    }
    Entry& slot = Slot(key);
    if (slot.doc != doc) {
        slot.version = ++m_versions;
        slot.builtOn = kReadFromFile;
    }
    slot.doc = doc;
    slot.stamp = stamp;
    slot.unsettled = stamp.Unsettled(readAt, false);
    slot.ownWrite = false;
    return Served(slot);
}

void ParseCache::Store(const std::filesystem::path& key, std::shared_ptr<ini::Document> doc,
                       const FileStamp& stamp) {
    Entry& slot = Slot(key);
    // A write adopts its new bytes into the image it started from.
    slot.builtOn = slot.doc && slot.doc == doc ? slot.version : 0;
    slot.version = ++m_versions;
    slot.doc = std::move(doc);
    slot.stamp = stamp;
    slot.unsettled = stamp.Unsettled(StampClockNow(), true);
    slot.ownWrite = true;
}

void ParseCache::Pin(const std::filesystem::path& key) {
    const Look look = Current(key);
    Entry& slot = Slot(key);
    if (!slot.doc)
        slot.doc = look.doc;
    ++slot.pins;
}

void ParseCache::Unpin(const std::filesystem::path& key) {
    if (Entry* entry = Find(key)) {
        if (entry->pins > 0)
            --entry->pins;
        if (entry->pins == 0 && !entry->doc)
            Drop(key);
    }
}

}  // namespace velkin
