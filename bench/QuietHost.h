#pragma once
// A session host for the benchmarks: nothing is ever asked of it, and the
// model's own confirmations are answered yes.
#include <optional>
#include <string>

#include "session/SessionHost.h"

class QuietHost final : public velkin::SessionHost {
public:
    std::optional<velkin::TypedValue> Typed() const override { return std::nullopt; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::No; }
    bool AskYesNo(const std::string&) override { return false; }
    bool AskYesNoDefaultNo(const std::string&) override { return false; }
    bool AskYesNoQuestion(const std::string&) override { return false; }
    bool ModalOpen() const override { return false; }
    void Warn(const std::string&) override {}
    bool ConfirmYesNo(const std::string&, const std::string&) override { return true; }
    bool ConfirmOkCancel(const std::string&, const std::string&) override { return true; }
};
