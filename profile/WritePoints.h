#pragma once
// The moments of a write at which another program can act on the file, and
// the observer a write calls at each: tests act there, at exactly that
// moment, instead of racing a real program. Writes without an observer (all
// of the editor's and the command-line tool's) call nothing.
#include <filesystem>

namespace velkin {

enum class WritePoint {
    BeforeRead,      // before the file the write builds on is read
    BeforeLastLook,  // the new bytes are ready beside it; the last look follows
    BeforeExchange,  // the last look found the file as read; the rename follows
    AfterExchange,   // our file has the name; what came out is not looked at yet
    AfterCheck,      // what came out was found as read; the old file is still open
};

class WriteObserver {
public:
    virtual ~WriteObserver() = default;
    // `target` is the file the write replaces (its links followed).
    virtual void At(WritePoint point, const std::filesystem::path& target) = 0;
};

}  // namespace velkin
