#include "model/Save.h"

#include "lang/Texts.h"
#include "model/Section.h"
#include "profile/CodePage.h"
#include "profile/PathText.h"

namespace velkin {
namespace {

// Built in full from its four texts, however long they are.
std::string ConfirmationText(std::string_view value, std::string_view key, std::string_view section,
                             const std::filesystem::path& path) {
    return lang::Format("confirm.write", {ProfileTextForMessage(value), ProfileTextForMessage(key),
                                          ProfileTextForMessage(section), PathForMessage(path)});
}

// The same for a key whose line is to go.
std::string RemovalText(std::string_view key, std::string_view section,
                        const std::filesystem::path& path) {
    return lang::Format("confirm.remove", {ProfileTextForMessage(key),
                                           ProfileTextForMessage(section), PathForMessage(path)});
}

}  // namespace

bool SavePlan::ConfirmsKeys(const Part& part) {
    // Unanswered, the section's question counts as Yes: its keys still need
    // their own confirmation.
    return part.confirmKeys && (!part.askSection || part.sectionAnswer != false);
}

// An empty answer is not equal to true, so a key that waits for confirmation counts as declined
// until it is answered.
bool SavePlan::Accepted(const Part& part, const Key& key) const {
    return !ConfirmsKeys(part) || key.answer == true;
}

const SaveQuestion* SavePlan::NextQuestion() {
    m_pending = nullptr;
    for (; m_part < m_parts.size(); ++m_part, m_key = 0) {
        Part& part = m_parts[m_part];
        if (part.askSection && !part.sectionAnswer) {
            m_question = {SaveQuestion::Kind::YesNo, lang::Text("confirm.question"),
                          lang::Text("confirm.question.caption")};
            m_pending = &part.sectionAnswer;
            return &m_question;
        }
        if (!ConfirmsKeys(part))
            continue;
        for (; m_key < part.keyCount; ++m_key) {
            Key& key = m_keys[part.firstKey + m_key];
            const std::string* value = part.section->StagedValue(key.index);
            if (key.answer || !value)
                continue;
            m_question = {
                SaveQuestion::Kind::OkCancel,
                part.section->RemovalStaged(key.index)
                    ? RemovalText(part.section->KeyName(key.index), part.section->Name(), m_path)
                    : ConfirmationText(*value, part.section->KeyName(key.index),
                                       part.section->Name(), m_path),
                lang::Text("confirm.caption")};
            m_pending = &key.answer;
            return &m_question;
        }
    }
    return nullptr;
}

void SavePlan::Answer(bool yes) {
    if (m_pending)
        *m_pending = yes;
    m_pending = nullptr;
}

std::vector<const WriteResult*> SaveReport::Failures() const {
    std::vector<const WriteResult*> failures;
    // Takes one run of equal section names per turn. Failed k1 and Refused k2 in section A, then
    // Failed k3 in B, come out as k2, k1, k3. The pointers hold only while results is unchanged.
    for (std::size_t first = 0; first < results.size();) {
        std::size_t end = first;
        while (end < results.size() && results[end].section == results[first].section)
            ++end;
        for (const auto outcome : {WriteResult::Outcome::Refused, WriteResult::Outcome::Failed}) {
            for (std::size_t i = first; i < end; ++i) {
                if (results[i].outcome == outcome)
                    failures.push_back(&results[i]);
            }
        }
        first = end;
    }
    return failures;
}

}  // namespace velkin
