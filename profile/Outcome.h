#pragma once
// What a read or a write of a profile file came to: what happened, for the
// caller to branch on, and the sentence that tells a person (empty when all
// went as asked). Callers decide by what happened, never by the sentence.
#include <string>
#include <utility>

namespace velkin {

enum class Happened {
    Read,       // the file's bytes were read
    Written,    // the file now holds what was asked
    Unchanged,  // it held every value already: nothing was written
    Refused,    // refused before anything was written, for what the file or the edit is
    Busy,       // another program is writing the file: nothing was changed, try again
    Failed,     // the system failed the read or the write: nothing was changed
};

class [[nodiscard]] Outcome {
public:
    Outcome(Happened what, std::string text = {}) : m_what(what), m_text(std::move(text)) {}

    Happened What() const { return m_what; }
    const std::string& Text() const { return m_text; }
    // True when the file holds what was asked (read, written or unchanged).
    bool Ok() const {
        return m_what == Happened::Read || m_what == Happened::Written ||
               m_what == Happened::Unchanged;
    }
    explicit operator bool() const { return Ok(); }

private:
    Happened m_what;
    std::string m_text;
};

}  // namespace velkin
