#pragma once
// The session's questions and failures as message boxes over the main
// window, all through winui::ShowMessageBox so that tests can answer them,
// and the text typed and not staged as the key editor reports it.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "session/EditorSession.h"
#include "session/SessionHost.h"

namespace velkin {

class WindowAnswers final : public SessionHost {
public:
    WindowAnswers(std::function<HWND()> window, std::function<std::optional<TypedValue>()> typed)
        : m_window(std::move(window)), m_typed(std::move(typed)) {}

    std::optional<TypedValue> Typed() const override { return m_typed(); }
    Answer AskYesNoCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& text) override;
    bool AskYesNoQuestion(const std::string& text) override;
    bool ModalOpen() const override;
    void Warn(const std::string& text) override;
    bool ConfirmYesNo(const std::string& text, const std::string& caption) override;
    bool ConfirmOkCancel(const std::string& text, const std::string& caption) override;
    // A failure to store the settings, told.
    void Tell(const SettingsSaved& saved);

private:
    int Box(const std::string& text, UINT style) const;

    std::function<HWND()> m_window;
    std::function<std::optional<TypedValue>()> m_typed;
};

}  // namespace velkin
