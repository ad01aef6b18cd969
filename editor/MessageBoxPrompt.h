#pragma once
// The model's questions as message boxes: no owner, no icon, through
// winui::ShowMessageBox so that tests can answer them.
#include "profile/Prompt.h"

class CMessageBoxPrompt final : public IPrompt {
public:
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    bool AskOkCancel(const std::string& text, const std::string& caption) override;
};
