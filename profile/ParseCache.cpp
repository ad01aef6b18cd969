#include "profile/ParseCache.h"

#include <algorithm>

namespace velkin {
namespace {

// The editor has one profile and its settings file open; the command-line
// tool two. Beyond this the least recently used unpinned entry goes.
constexpr std::size_t kMaxEntries = 4;

}  // namespace

ParseCache& ParseCache::Instance() {
    static ParseCache cache;
    return cache;
}

ParseCache::Entry* ParseCache::Find(std::string_view key) {
    for (Entry& entry : m_entries) {
        if (entry.key == key) {
            entry.lastUse = ++m_clock;
            return &entry;
        }
    }
    return nullptr;
}

ParseCache::Entry& ParseCache::Slot(std::string_view key) {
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
    m_entries.push_back(
        Entry{std::string(key), nullptr, {}, 0, kReadFromFile, false, 0, ++m_clock});
    return m_entries.back();
}

void ParseCache::Drop(const std::string& key) {
    // A pinned image stays: the snapshot holding it serves it to the end.
    std::erase_if(m_entries, [&](const Entry& e) { return e.key == key && e.pins == 0; });
}

Look ParseCache::Current(const std::string& key, const std::filesystem::path& file,
                         const FileFacts* facts) {
    if (std::optional<Look> pinned = Pinned(key))
        return *pinned;
    return Fresh(key, file, facts ? *facts : Examine(file));
}

std::optional<Look> ParseCache::Pinned(std::string_view key) {
    if (Entry* cached = Find(key); cached && cached->pins > 0)
        return Look{cached->doc ? LookStatus::Ok : LookStatus::Missing, cached->doc,
                    cached->version, cached->builtOn};
    return std::nullopt;
}

Look ParseCache::CurrentForWrite(const std::string& key, const std::filesystem::path& file,
                                 const FileFacts& facts) {
    return Fresh(key, file, facts);
}

Look ParseCache::Fresh(const std::string& key, const std::filesystem::path& file,
                       const FileFacts& now) {
    Entry* cached = Find(key);
    if (now.kind != FileKind::Regular) {
        Drop(key);
        return {now.kind == FileKind::Missing ? LookStatus::Missing : LookStatus::Unreadable, {}};
    }
    if (now.stamp.size > kMaxProfileSize) {
        Drop(key);
        return {LookStatus::TooLarge, {}};
    }
    if (cached && cached->doc && cached->stamp == now.stamp && !cached->unsettled)
        return {LookStatus::Ok, cached->doc, cached->version, cached->builtOn};

    std::string bytes;
    FileStamp stamp;
    const std::int64_t readAt = StampClockNow();
    switch (ReadWholeFile(file, bytes, stamp)) {
        case ReadResult::Ok:
            break;
        case ReadResult::Missing:
            Drop(key);
            return {LookStatus::Missing, {}};
        case ReadResult::TooLarge:
            Drop(key);
            return {LookStatus::TooLarge, {}};
        case ReadResult::Unreadable:
            Drop(key);
            return {LookStatus::Unreadable, {}};
    }
    cached = Find(key);
    std::shared_ptr<ini::Document> doc;
    if (cached && cached->doc && cached->doc->Bytes() == bytes) {
        doc = cached->doc;  // touched, not changed: the parse stays
    } else {
        if (cached)
            cached->doc.reset();  // never two images of one file at once
        doc = std::make_shared<ini::Document>(std::move(bytes));
    }
    if (!doc->Usable()) {
        Drop(key);
        return {LookStatus::TooLarge, {}};
    }
    Entry& slot = Slot(key);
    if (slot.doc != doc) {
        slot.version = ++m_versions;
        slot.builtOn = kReadFromFile;
    }
    slot.doc = doc;
    slot.stamp = stamp;
    slot.unsettled = stamp.Unsettled(readAt, false);
    return {LookStatus::Ok, doc, slot.version, slot.builtOn};
}

void ParseCache::Store(const std::string& key, std::shared_ptr<ini::Document> doc,
                       const FileStamp& stamp) {
    Entry& slot = Slot(key);
    // A write adopts its new bytes into the image it started from.
    slot.builtOn = slot.doc && slot.doc == doc ? slot.version : 0;
    slot.version = ++m_versions;
    slot.doc = std::move(doc);
    slot.stamp = stamp;
    slot.unsettled = stamp.Unsettled(StampClockNow(), true);
}

void ParseCache::Pin(const std::string& key, const std::filesystem::path& file) {
    const Look look = Current(key, file);
    Entry& slot = Slot(key);
    if (!slot.doc)
        slot.doc = look.doc;
    ++slot.pins;
}

void ParseCache::Unpin(const std::string& key) {
    if (Entry* entry = Find(key)) {
        if (entry->pins > 0)
            --entry->pins;
        if (entry->pins == 0 && !entry->doc)
            Drop(key);
    }
}

}  // namespace velkin
