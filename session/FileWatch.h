#pragma once
// The watch on the open profile: the file as the system shows it now against
// the state the editor last took as its own. One metadata query per look,
// cheap enough for a timer. The stamp is the core's FileStamp, so a change
// that keeps the file's size and last-write time is seen too; a change of
// the file's metadata alone (its read-only mark) is not taken for another
// program's write.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "profile/FileRead.h"

namespace velkin {

class FileWatch {
public:
    enum class Change {
        None,      // nothing to say
        Writable,  // only whether the file can be written changed
        Vanished,  // the file is gone (deleted or renamed)
        Changed,   // its content changed, or it came back
    };

    // Starts watching the file, taking its present state as known.
    void Watch(const std::filesystem::path& path);
    void Stop();
    // The file as it is now is the editor's own doing (its write): the next
    // look reports only what happens after.
    void Accept();
    // Looks at the file; what changed since the state known, which becomes
    // the state now.
    Change Check();

    bool Watching() const { return m_native.has_value(); }
    bool Exists() const { return m_known.exists; }
    // True while the file exists and cannot be written (its read-only mark
    // or mode, or the system refuses it).
    bool ReadOnly() const { return m_known.readOnly; }

private:
    struct State {
        bool exists = false;
        bool readOnly = false;
        bool refused = false;  // the system refused to open it for writing
        FileStamp stamp;
        std::size_t contentHash = 0;  // of the bytes the stamp belongs to
    };
    // The state now; the content's hash only when wanted (a read of the file).
    // Whether the system lets the file be written is asked only when the
    // stamp moved since `known` (a change of mode, attributes or rights
    // moves it): the question opens the file to write, which a game opening
    // its profile at that moment without sharing would be refused, and which
    // file watchers of other programs report as a write.
    State Probe(bool withContent, const State* known = nullptr) const;
    void Take(const State& state, bool ownWrite);

    std::optional<std::filesystem::path> m_native;
    State m_known;
    bool m_compareNext = false;
};

}  // namespace velkin
