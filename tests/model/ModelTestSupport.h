#pragma once
// Shared by the model tests: a scripted prompt that records what was asked,
// and scratch files named after the running test.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "profile/Prompt.h"

struct Asked {
    bool yesNo;  // the Yes/No question; otherwise an OK/Cancel confirmation
    std::string text;
    std::string caption;
};

// Answers from a script, in order; a question beyond the script fails the test
// and gets the answer that writes nothing.
class ScriptedPrompt : public IPrompt {
public:
    explicit ScriptedPrompt(std::deque<bool> answers = {}) : m_answers(std::move(answers)) {
        SetActivePrompt(this);
    }
    ~ScriptedPrompt() override { SetActivePrompt(nullptr); }

    void Script(std::deque<bool> answers) { m_answers = std::move(answers); }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        return Answer(true, text, caption);
    }
    bool AskOkCancel(const std::string& text, const std::string& caption) override {
        return Answer(false, text, caption);
    }

    std::vector<Asked> asked;

private:
    bool Answer(bool yesNo, const std::string& text, const std::string& caption) {
        asked.push_back({yesNo, text, caption});
        if (m_answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << text;
            return yesNo;  // Yes asks more; Cancel writes nothing
        }
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::deque<bool> m_answers;
};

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
