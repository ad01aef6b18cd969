#include "editor/OptionsDlg.h"

#include <string>

#include "editor/resource.h"

COptionsDlg::COptionsDlg(HWND parent, const velkin::EditorSettings& shown)
    : Dialog(IDD_OPTIONS, parent), m_settings(shown) {}

bool COptionsDlg::OnInitDialog() {
    for (const velkin::EditorOption& option : velkin::EditorOptions()) {
        const HWND control = Item(option.control);
        if (option.onOff)
            SendMessageA(control, BM_SETCHECK,
                         m_settings.*option.onOff ? BST_CHECKED : BST_UNCHECKED, 0);
        else
            SetWindowTextA(control, (m_settings.*option.text).c_str());
    }
    return true;
}

void COptionsDlg::OnOK() {
    for (const velkin::EditorOption& option : velkin::EditorOptions()) {
        const HWND control = Item(option.control);
        if (option.onOff) {
            m_settings.*option.onOff = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
            continue;
        }
        std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
        m_settings.*option.text = std::move(text);
    }
    Dialog::OnOK();
}
