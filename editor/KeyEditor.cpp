#include "editor/KeyEditor.h"

#include "editor/WaitCursor.h"
#include "editor/resource.h"
#include "lang/Texts.h"
#include "profile/CodePage.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "winui/WideText.h"

namespace velkin {
namespace {


// The command of a key in the new-value field, or 0.
int StepCommand(WPARAM key) {
    switch (key) {
        case VK_UP:
            return ID_STEP_UP;
        case VK_DOWN:
            return ID_STEP_DOWN;
        case VK_PRIOR:
            return ID_STEP_PAGE_UP;
        case VK_NEXT:
            return ID_STEP_PAGE_DOWN;
        default:
            return 0;
    }
}

}  // namespace

void KeyEditor::Attach(winui::Dialog& dialog, EditorSession& session, const SessionView& view,
                       Neighbours neighbours) {
    m_dialog = &dialog;
    m_session = &session;
    m_view = &view;
    m_neighbours = std::move(neighbours);
    m_field = dialog.Item(IDC_NEW_VALUE);
    // The keys go through the dialog's commands, where a failure is caught
    // and told as any command's is.
    m_stepKeys.Attach(m_field, [this](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        const int command = StepCommand(wParam);
        const KeyRef key = m_neighbours.shown();
        if (message != WM_KEYDOWN || command == 0 || !m_keyShown ||
            !m_session->Steps(key))
            return std::nullopt;
        SendMessageA(m_dialog->Handle(), WM_COMMAND, command, 0);
        return 0;
    });
}

bool KeyEditor::Modified() const {
    return m_field && SendMessageA(m_field, EM_GETMODIFY, 0, 0) != 0;
}

std::string KeyEditor::Text() const {
    char value[kProfileBufferSize] = {};
    const int length = GetWindowTextA(m_field, value, sizeof value);
    return std::string(value, static_cast<size_t>(length > 0 ? length : 0));
}

std::optional<std::string> KeyEditor::Typed() const {
    if (!m_keyShown || !Modified())
        return std::nullopt;
    return Text();
}

std::optional<TypedValue> KeyEditor::TypedValueNow() const {
    // The field's modified flag: set by typing, cleared when a key is shown.
    const std::optional<KeyRef> selected = m_neighbours.selected();
    if (!Modified() || !selected)
        return std::nullopt;
    return TypedValue{*selected, Text()};
}

void KeyEditor::Retype(const std::string& text) {
    SetWindowTextA(m_field, text.c_str());
    SendMessageA(m_field, EM_SETMODIFY, TRUE, 0);
}

void KeyEditor::Forget() { SendMessageA(m_field, EM_SETMODIFY, FALSE, 0); }

void KeyEditor::Clear() {
    for (int id :
         {IDC_KEY_NAME, IDC_NEW_VALUE, IDC_STORED_VALUE, IDC_KEY_TYPE, IDC_KEY_INFO, IDC_VALIDITY})
        m_dialog->SetItemText(id, "");
    m_keyShown = false;
    m_neighbours.shownChanged();
}

void KeyEditor::Show() {
    const std::optional<KeyFields> shown = m_view->Fields(m_neighbours.shown());
    m_keyShown = shown.has_value();
    const KeyFields fields = shown.value_or(KeyFields{});
    m_dialog->SetItemText(IDC_KEY_NAME, fields.name.c_str());
    // "Key Value from file" shows the file's value, never a staged one or one
    // whose write failed.
    m_dialog->SetItemText(IDC_STORED_VALUE, fields.stored.c_str());
    ShowInformation(fields);
    // The value in memory: the staged one, if any. Replacing the text clears
    // the field's modified flag.
    SetWindowTextA(m_field, fields.value.c_str());
    SetWords(IDC_KEY_TYPE, fields.type);
    ShowWindow(m_dialog->Item(IDC_BROWSE), fields.path ? SW_SHOW : SW_HIDE);
    SetWords(IDC_VALID_VALUES, fields.validValues);
    m_neighbours.shownChanged();
}

void KeyEditor::Refresh() {
    if (!m_session->FileOpen() || !m_neighbours.selected())
        return;
    // A field holding typed or staged text keeps it, caret and all: only
    // what the file holds is shown again.
    if (!Modified()) {
        Show();
        return;
    }
    if (const std::optional<KeyFields> fields = m_view->Fields(m_neighbours.shown())) {
        m_dialog->SetItemText(IDC_STORED_VALUE, fields->stored.c_str());
        ShowInformation(*fields);
    }
}

void KeyEditor::Reword() {
    if (!m_keyShown)
        return;
    // The value typed, the key's name and the file's value are not words.
    if (const std::optional<KeyFields> fields = m_view->Fields(m_neighbours.shown())) {
        ShowInformation(*fields);
        SetWords(IDC_KEY_TYPE, fields->type);
        SetWords(IDC_VALID_VALUES, fields->validValues);
    }
    UpdateValidity();
}

void KeyEditor::ShowInformation(const KeyFields& fields) {
    // The word on a key the file lacks is the program's, in UTF-8; the
    // key's comment is the profile's text, in the ANSI code page.
    std::wstring text = winui::Wide(fields.notice);
    if (!fields.information.empty()) {
        if (!text.empty())
            text += L"\r\n";
        text += velkin::SystemAnsiWide(fields.information).value_or(std::wstring());
    }
    SetWindowTextW(m_dialog->Item(IDC_KEY_INFO), text.c_str());
}

void KeyEditor::SetWords(int id, const std::string& text) {
    winui::SetWindowTextUtf8(m_dialog->Item(id), text);
}

void KeyEditor::UpdateValidity() {
    const std::string words =
        m_keyShown ? m_view->Validity(m_neighbours.shown(), Text(), Modified()) : std::string();
    SetWords(IDC_VALIDITY, words);
}

void KeyEditor::OnKillFocus() {
    // The field also loses the focus when the ended dialog goes away: nothing
    // is staged then, and no error box appears at the end.
    // With no key shown there is nothing to stage the text for.
    if (!m_dialog)
        return;
    const std::optional<KeyRef> selected = m_neighbours.selected();
    if (m_dialog->Ended() || !m_session->FileOpen() || !m_keyShown || !Modified() || !selected)
        return;
    m_session->Stage(*selected, Text());
    Show();
    // Showing the key cleared the flag; a click that took the focus from the
    // field must still find it set.
    SendMessageA(m_field, EM_SETMODIFY, TRUE, 0);
    m_neighbours.valuesChanged();
}

void KeyEditor::OnChange() {
    if (!m_dialog)
        return;
    // Typed text counts as an unsaved change from its first character, and
    // its key's row shows it.
    m_neighbours.valuesChanged();
    UpdateValidity();
}

void KeyEditor::StagePending() {
    if (m_session->HasTypedEdit())
        OnKillFocus();
}

void KeyEditor::OnEditValue() {
    if (!m_keyShown)
        return;
    SendMessageA(m_dialog->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_field), TRUE);
    SendMessageA(m_field, EM_SETSEL, 0, -1);
}

void KeyEditor::Step(int delta) {
    if (!m_keyShown || !m_session->FileOpen())
        return;
    const KeyRef key = m_neighbours.shown();
    const std::optional<std::string> value = m_session->StepValue(key, Text(), delta);
    if (!value)
        return;
    // Shown as typed and staged: leaving the field stages nothing more, and
    // Save Current Key writes it.
    SetWindowTextA(m_field, value->c_str());
    SendMessageA(m_field, EM_SETMODIFY, TRUE, 0);
    SendMessageA(m_field, EM_SETSEL, 0, -1);
    m_neighbours.valuesChanged();
    UpdateValidity();
}

void KeyEditor::OnToggle() {
    if (!m_keyShown || !m_session->FileOpen())
        return;
    StagePending();
    const KeyRef key = m_neighbours.shown();
    if (!m_session->ToggleValue(key))
        return;
    Show();
    m_neighbours.valuesChanged();
}

void KeyEditor::OnSaveKey() {
    const std::optional<KeyRef> selected = m_neighbours.selected();
    if (!m_session->CanSave() || !selected)
        return;
    {
        const WaitCursor busy;
        m_session->SaveKey(*selected);
    }
    Show();
    m_neighbours.valuesChanged();
}

void KeyEditor::OnRevert() {
    const std::optional<KeyRef> selected = m_neighbours.selected();
    if (!m_session->FileOpen() || !m_keyShown || !selected)
        return;
    m_session->Revert(*selected);
    Show();
    m_neighbours.valuesChanged();
}

void KeyEditor::OnEditBrowse() {
    if (!m_keyShown)
        return;
    if (const std::optional<KeyFields> fields = m_view->Fields(m_neighbours.shown());
        fields && fields->path)
        OnBrowse();
}

void KeyEditor::OnBrowse() {
    // With no key shown, a folder is asked for.
    const std::optional<KeyFields> shown = m_view->Fields(m_neighbours.shown());
    const std::optional<std::filesystem::path> path =
        shown && shown->filePath
            ? m_picker.PickFile(m_dialog->Handle(), lang::Text("picker.any-file") + "|*.*",
                                OFN_PATHMUSTEXIST)
            : m_picker.PickFolder(lang::Text("picker.folder-title"));
    if (!path) {
        SendMessageA(m_field, EM_SETMODIFY, TRUE, 0);
        return;
    }
    // A value is profile text, in the ANSI code page the game reads it in: a
    // path that code page cannot hold would reach the game as another one.
    const std::optional<std::string> text = AnsiPathText(*path);
    if (!text) {
        m_neighbours.warn(lang::Format("msg.path.code-page", {PathForMessage(*path)}));
        return;
    }
    SetWindowTextA(m_field, text->c_str());
    SendMessageA(m_field, EM_SETMODIFY, TRUE, 0);
}

}  // namespace velkin
