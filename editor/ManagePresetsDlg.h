#pragma once
// The Manage Presets dialog: the presets of the folder by name and the keys
// of the one selected; rename, delete (to the recycle bin), apply, import a
// preset file someone sent (checked to be a profile first, and its keys that
// name programs shown before it is copied in), and open the folder.
#include <string>
#include <vector>

#include "editor/PathPicker.h"
#include "editor/ShellActions.h"
#include "session/PresetView.h"
#include "winui/Dialog.h"

namespace velkin {

class ManagePresetsDialog : public winui::Dialog {
public:
    ManagePresetsDialog(HWND parent, velkin::PresetStore store, PathPicker& picker,
                        ShellActions& shell);

    // After Apply: the preset to apply; empty otherwise.
    const std::string& Chosen() const { return m_chosen; }

    // A key as the keys list shows it: "Section / Key = value", and its note.
    static std::string KeyLine(const velkin::PresetValue& value);

protected:
    bool OnInitDialog() override;
    std::span<const winui::CommandEntry> Commands() const override;

private:
    void OnSelChange();
    void OnRename();
    void OnDelete();
    void OnApply();
    void OnImport();
    void OnOpenFolder();
    // Lists the presets again, the one named selected (else the first).
    void Fill(const std::string& select);
    // The preset selected; null when none is.
    const velkin::PresetEntry* Selected() const;
    int Ask(const std::string& text, UINT flags);

    velkin::PresetStore m_store;
    PathPicker& m_picker;
    ShellActions& m_shell;
    std::vector<velkin::PresetEntry> m_entries;
    std::string m_chosen;
};

}  // namespace velkin
