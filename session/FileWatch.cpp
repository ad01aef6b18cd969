#include "session/FileWatch.h"

#include <functional>
#include <string_view>

#include "profile/WriteAccess.h"

namespace velkin {

namespace {

// The same content by size, last-write time and identity: what differs, if
// anything, is the change time alone, which moves with a write that puts the
// last-write time back and also with a change of the file's metadata.
bool SameButForChangeTime(const FileStamp& a, const FileStamp& b) {
    return a.size == b.size && a.modified == b.modified && a.device == b.device &&
           a.identity == b.identity;
}

}  // namespace

FileWatch::State FileWatch::Probe(bool withContent, const State* known) const {
    State state;
    if (!m_native)
        return state;
    const FileFacts facts = Examine(*m_native);
    if (facts.kind != FileKind::Regular)
        return state;
    state.exists = true;
    state.stamp = facts.stamp;
    state.refused = known && known->exists && known->stamp == facts.stamp
                        ? known->refused
                        : RefusesWriting(*m_native);
    state.readOnly = facts.readOnly || state.refused;
    if (withContent) {
        std::string bytes;
        FileStamp read;
        if (ReadWholeFile(*m_native, bytes, read) == ReadResult::Ok) {
            state.stamp = read;
            state.contentHash = std::hash<std::string_view>{}(bytes);
        }
    }
    return state;
}

void FileWatch::Take(const State& state, bool ownWrite) {
    m_known = state;
    // Changed within a tick of the file system's clock: a change right after
    // may carry the same stamp, so the next look compares the bytes.
    m_compareNext = state.exists && state.stamp.Unsettled(StampClockNow(), ownWrite);
}

void FileWatch::Watch(const std::filesystem::path& path) {
    m_native = path;
    Take(Probe(true), false);
}

void FileWatch::Stop() {
    m_native.reset();
    m_known = {};
    m_compareNext = false;
}

void FileWatch::Accept() {
    Take(Probe(true), true);
}

FileWatch::Change FileWatch::Check() {
    if (!m_native)
        return Change::None;
    State now = Probe(false, &m_known);
    if (!now.exists) {
        const bool was = m_known.exists;
        Take(now, false);
        return was ? Change::Vanished : Change::None;
    }
    const bool moved = now.stamp != m_known.stamp;
    if (!m_known.exists || (moved && !SameButForChangeTime(now.stamp, m_known.stamp))) {
        Take(Probe(true), false);
        return Change::Changed;
    }
    if (moved || m_compareNext) {
        // Only the change time moved, or the stamp cannot be trusted yet: the
        // bytes tell a rewrite from a change of the metadata.
        now = Probe(true, &m_known);
        if (now.contentHash != m_known.contentHash) {
            Take(now, false);
            return Change::Changed;
        }
    } else {
        now.contentHash = m_known.contentHash;
    }
    const bool writable = now.readOnly != m_known.readOnly;
    Take(now, false);
    return writable ? Change::Writable : Change::None;
}

}  // namespace velkin
