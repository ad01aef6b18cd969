#pragma once
// The main window's fields of the key shown: its name, the file's value, its
// type, information and valid values, the new-value field (typing stages it
// when the field is left; Up, Down, Page Up and Page Down step a whole
// number), the validity line under it, and Browse for Path.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "editor/PathPicker.h"
#include "session/EditorSession.h"
#include "session/SessionView.h"
#include "winui/Dialog.h"
#include "winui/Subclass.h"

namespace velkin {

class KeyEditor {
public:
    // What the key editor asks of and tells its neighbours.
    struct Neighbours {
        std::function<KeyRef()> shown;                    // the key the lists show
        std::function<std::optional<KeyRef>()> selected;  // what they select now
        std::function<void()> shownChanged;   // a key shown or none: the commands follow
        std::function<void()> valuesChanged;  // staged or typed: the marks and status follow
        std::function<void(const std::string&)> warn;
    };

    explicit KeyEditor(PathPicker& picker) : m_picker(picker) {}
    void Attach(winui::Dialog& dialog, EditorSession& session, const SessionView& view,
                Neighbours neighbours);
    void Detach() { m_stepKeys.Detach(); }

    // The key the lists show, as it is held now; or none.
    void Show();
    void Clear();
    // After the session changed values: all of the key shown, or only the
    // file's side of it while the field holds typed text.
    void Refresh();
    void UpdateValidity();
    // The shown key's words again, in the language chosen now: its type,
    // information, valid values and validity; what is typed stays.
    void Reword();

    bool KeyShown() const { return m_keyShown; }
    HWND Field() const { return m_field; }
    // The field's text: at most its first 511 characters.
    std::string Text() const;
    // The text typed for the key shown since it was shown; nothing otherwise.
    std::optional<std::string> Typed() const;
    // What the session asks of the window: the typed text and its key.
    std::optional<TypedValue> TypedValueNow() const;
    // Text put back as typed, or the typed flag dropped (the key's line
    // removed, the file restored).
    void Retype(const std::string& text);
    void Forget();

    // The field's notifications and the commands on the key shown.
    void OnKillFocus();
    void OnChange();
    // Stages the text typed for the shown key, as leaving the field does.
    void StagePending();
    void OnEditValue();
    void Step(int delta);
    void OnToggle();
    void OnBrowse();
    void OnEditBrowse();
    // Save Current Key: the session takes the field's text as typing stages
    // it, then writes the key's staged value, typed since it was shown or not.
    void OnSaveKey();
    // Revert to Value in File.
    void OnRevert();

private:
    // A program's text (UTF-8), unlike the profile's.
    void SetWords(int id, const std::string& text);
    void ShowInformation(const KeyFields& fields);
    bool Modified() const;

    EditorSession* m_session = nullptr;
    PathPicker& m_picker;
    winui::Dialog* m_dialog = nullptr;
    const SessionView* m_view = nullptr;
    Neighbours m_neighbours;
    HWND m_field = nullptr;
    bool m_keyShown = false;  // the fields show a key of the open file
    winui::Subclass m_stepKeys;
};

}  // namespace velkin
