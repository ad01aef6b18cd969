#include "profile/Prompt.h"

namespace {

// With nobody to ask, questions take their harmless answer and nothing is
// written unconfirmed.
class CDefaultPrompt final : public IPrompt {
public:
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    bool AskOkCancel(const std::string&, const std::string&) override { return false; }
};

CDefaultPrompt g_defaultPrompt;
IPrompt* g_activePrompt = nullptr;

}  // namespace

IPrompt& ActivePrompt() {
    return g_activePrompt ? *g_activePrompt : g_defaultPrompt;
}

void SetActivePrompt(IPrompt* prompt) {
    g_activePrompt = prompt;
}
