#pragma once
#include <string>

// How the model asks the user its two questions. The Windows program installs
// one over MessageBoxA; tests install scripted answers.
class IPrompt {
public:
    virtual ~IPrompt() = default;
    // Yes/No question, no icon, no owner window. True for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    // OK/Cancel confirmation, no icon, no owner window. True for OK.
    virtual bool AskOkCancel(const std::string& text, const std::string& caption) = 0;
};

// The prompt in force. Until one is installed, questions are answered Yes and
// confirmations Cancel: nothing is written unconfirmed when nobody can be asked.
IPrompt& ActivePrompt();

// Installs a prompt (not owned); nullptr restores the default.
void SetActivePrompt(IPrompt* prompt);
