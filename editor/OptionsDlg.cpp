#include "editor/OptionsDlg.h"

#include <string>

#include "editor/resource.h"
#include "lang/Choose.h"
#include "lang/Texts.h"
#include "winui/DialogTexts.h"
#include "winui/WideText.h"

namespace {

// The dialog's words, by control; the caption is the dialog's own.
struct Worded {
    int control;
    const char* text;
};
constexpr Worded kWords[] = {
    {IDOK, "dlg.options.ok"},
    {IDC_OPEN_LAST_CHECK, "dlg.options.open-last"},
    {IDC_CONFIRM_CHECK, "dlg.options.confirm"},
    {IDC_ASK_DISCARD_CHECK, "dlg.options.ask-discard"},
    {IDC_GAME_PROGRAMS_LABEL, "dlg.options.programs"},
    {IDC_LANGUAGE_LABEL, "options.language.label"},
};

}  // namespace

COptionsDlg::COptionsDlg(HWND parent, const velkin::EditorSettings& shown)
    : Dialog(IDD_OPTIONS, parent), m_settings(shown) {}

bool COptionsDlg::OnInitDialog() {
    using velkin::winui::SetWindowTextUtf8;
    SetWindowTextUtf8(Handle(), velkin::lang::Text("dlg.options.caption"));
    for (const Worded& worded : kWords)
        SetWindowTextUtf8(Item(worded.control), velkin::lang::Text(worded.text));
    for (const velkin::EditorOption& option : velkin::EditorOptions()) {
        const HWND control = Item(option.control);
        if (option.onOff)
            SendMessageA(control, BM_SETCHECK,
                         m_settings.*option.onOff ? BST_CHECKED : BST_UNCHECKED, 0);
        else if (option.picked)
            ShowChoices(control, m_settings.*option.text);
        else
            SetWindowTextA(control, (m_settings.*option.text).c_str());
    }
    // Once the drop-down holds the languages' names.
    velkin::winui::FitToTexts(Handle());
    return true;
}

void COptionsDlg::ShowChoices(HWND control, const std::string& chosen) {
    const velkin::lang::Texts& texts = velkin::lang::Current();
    m_choices = velkin::lang::LanguageChoices(texts);
    // A stored tag is shown as the language that serves it ("de-AT" as
    // Deutsch); one no table serves, as the system's.
    const std::string served = chosen.empty() ? std::string() : texts.Match(chosen);
    LRESULT selected = 0;
    for (const velkin::lang::Language& choice : m_choices) {
        const LRESULT at = SendMessageW(control, CB_ADDSTRING, 0,
                                        reinterpret_cast<LPARAM>(velkin::winui::Wide(choice.name).c_str()));
        if (!served.empty() && choice.tag == served)
            selected = at;
    }
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void COptionsDlg::OnOK() {
    for (const velkin::EditorOption& option : velkin::EditorOptions()) {
        const HWND control = Item(option.control);
        if (option.onOff) {
            m_settings.*option.onOff = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
            continue;
        }
        if (option.picked) {
            const LRESULT at = SendMessageW(control, CB_GETCURSEL, 0, 0);
            // The tag chosen is stored as it was when the entry is the one
            // it already showed ("de-AT" stays, not "de").
            if (at >= 0 && static_cast<std::size_t>(at) < m_choices.size()) {
                const std::string& tag = m_choices[static_cast<std::size_t>(at)].tag;
                std::string& stored = m_settings.*option.text;
                const std::string served =
                    stored.empty() ? std::string() : velkin::lang::Current().Match(stored);
                if (tag != served)
                    stored = tag;
            }
            continue;
        }
        std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
        m_settings.*option.text = std::move(text);
    }
    Dialog::OnOK();
}
