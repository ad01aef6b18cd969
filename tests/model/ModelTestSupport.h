#pragma once
// Shared by the model tests: scripted answers to a save's questions, which
// record what was asked, and scratch files named after the running test.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "model/Save.h"
#include "player/PlrFile.h"

struct Asked {
    bool yesNo;  // the Yes/No question; otherwise an OK/Cancel confirmation
    std::string text;
    std::string caption;
};

// Answers a save's questions from a script, in order; a question beyond the
// script fails the test and gets the answer that writes nothing (Yes to the
// section's question, which asks on; Cancel to a key's confirmation).
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::deque<bool> answers = {}) : m_answers(std::move(answers)) {}

    void Script(std::deque<bool> answers) { m_answers = std::move(answers); }

    // Asks every question the plan has, as the editor does.
    velkin::SavePlan& Answer(velkin::SavePlan& plan) {
        while (const velkin::SaveQuestion* question = plan.NextQuestion())
            plan.Answer(Next(*question));
        return plan;
    }

    // The editor's two saves, answered from the script.
    velkin::SaveReport SaveAll(CZr_PlrFile& file) {
        velkin::SavePlan plan = file.PlanSaveAll();
        return file.Save(Answer(plan));
    }
    velkin::SaveReport WriteKey(CZr_PlrFile& file, std::int32_t section, std::int32_t key,
                                const char* value) {
        velkin::SavePlan plan = file.PlanWriteKey(section, key, value);
        return file.Save(Answer(plan));
    }

    std::vector<Asked> asked;

private:
    bool Next(const velkin::SaveQuestion& question) {
        const bool yesNo = question.kind == velkin::SaveQuestion::Kind::YesNo;
        asked.push_back({yesNo, question.text, question.caption});
        if (m_answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << question.text;
            return yesNo;  // Yes asks more; Cancel writes nothing
        }
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::deque<bool> m_answers;
};

// The outcomes of a save, in the report's order.
inline std::vector<velkin::WriteResult::Outcome> Outcomes(const velkin::SaveReport& report) {
    std::vector<velkin::WriteResult::Outcome> outcomes;
    for (const velkin::WriteResult& result : report.results)
        outcomes.push_back(result.outcome);
    return outcomes;
}

inline bool Written(const velkin::WriteResult& result) {
    return result.outcome == velkin::WriteResult::Outcome::Written;
}

// Every key of the report written (and at least one).
inline bool AllWritten(const velkin::SaveReport& report) {
    for (const velkin::WriteResult& result : report.results) {
        if (!Written(result))
            return false;
    }
    return !report.results.empty();
}

// A path in this program's scratch folder named after the running test.
inline std::filesystem::path ScratchPath(const std::string& suffix = ".plr") {
    static const testsupport::ScratchFolder folder("velkin-model");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return folder / (name + suffix);
}

// A file holding the given bytes; removed afterwards.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& bytes, const std::string& suffix = ".plr")
        : m_path(ScratchPath(suffix)) {
        testsupport::WriteBytes(m_path, bytes);
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::string Path() const { return m_path.string(); }
    std::string Bytes() const { return testsupport::ReadBytes(m_path); }

private:
    std::filesystem::path m_path;
};
