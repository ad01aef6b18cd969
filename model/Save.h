#pragma once
// A save in two steps, so that the model never asks the user anything: the
// model plans the save (SavePlan: the questions it needs answered and the
// keys it would write), the caller asks the questions and gives the answers,
// and the model writes the accepted keys in one replacement of the file and
// reports what became of each (SaveReport).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profile/ProfileAccess.h"

class CZr_Section;

namespace velkin {

class StagedFile;

// One question, to be asked as a message box with no owner and no icon. Its
// texts are UTF-8: the path as the program shows paths, the key's names and
// value read in the profile's code page (profile/CodePage.h).
struct SaveQuestion {
    enum class Kind {
        YesNo,     // Yes answers true
        OkCancel,  // OK answers true
    };
    Kind kind;
    std::string text;
    std::string caption;
};

// The questions a save asks, in the order it asks them: with the
// confirmation option on, per section the question "Confirm Each changed
// item?" and then, when it is answered Yes, one confirmation per staged key
// of the section; a No writes the section's keys unasked and turns the
// option off for that section. A write of one key asks only that key's
// confirmation. Which question comes next depends on the answers, so they
// come one at a time:
//
//     while (const SaveQuestion* question = plan.NextQuestion())
//         plan.Answer(Ask(*question));
//
// A question left unanswered writes nothing it guards: a key whose
// confirmation was not answered is declined, as one answered Cancel. The
// plan addresses the sections of the file it came from and serves only
// until that file's next change.
class SavePlan {
public:
    // The next question given the answers so far; null when none is left.
    // Asked again without an answer, it gives the same question.
    const SaveQuestion* NextQuestion();
    // Answers the question NextQuestion gave last.
    void Answer(bool yes);
    // Steps of the caller's own in the write (a backup right before it).
    void SetWriteSteps(WriteSteps steps) { m_steps = std::move(steps); }

private:
    friend class StagedFile;

    struct Part {
        CZr_Section* section;
        bool askSection;   // "Confirm Each changed item?" first
        bool confirmKeys;  // then one confirmation per key, unless answered No
        std::optional<bool> sectionAnswer;
        std::size_t firstKey;
        std::size_t keyCount;
    };
    struct Key {
        std::int32_t index;
        std::optional<bool> answer;
    };

    // Whether the part's keys wait for their own confirmation.
    static bool ConfirmsKeys(const Part& part);
    // Whether the save writes that key of the part.
    bool Accepted(const Part& part, const Key& key) const;

    std::filesystem::path m_path;
    WriteSteps m_steps;
    std::vector<Part> m_parts;
    std::vector<Key> m_keys;
    // Where the questions stand, and the one given last.
    std::size_t m_part = 0;
    std::size_t m_key = 0;
    std::optional<bool>* m_pending = nullptr;
    SaveQuestion m_question;
};

// What became of one key of a save.
struct WriteResult {
    enum class Outcome {
        Written,   // the file holds the value now; the key is saved
        Declined,  // the user did not confirm it; it stays staged
        Refused,   // the value or name cannot be stored in a profile; it stays staged
        Failed,    // the replacement of the file failed; it stays staged
    };
    Outcome outcome;
    std::string section;  // the names as the profile holds them
    std::string key;
    std::string reason;  // why it was refused or failed (UTF-8); empty otherwise
};

struct SaveReport {
    std::filesystem::path path;
    std::vector<WriteResult> results;  // in the plan's order: section by section, key by key

    // The keys refused or failed, section by section, in each section the
    // refused ones first: the order the editor lists them in.
    std::vector<const WriteResult*> Failures() const;
};

}  // namespace velkin
