#pragma once
// The Save as Preset dialog: a name, a description, and the keys to take,
// one row each ("Section", "Key", "Value", "Note") with a check box, in
// catalogue order, so grouped by section. Above them a choice of which keys
// are offered: the selected section's, the unsaved edits, or every key whose
// value differs from another file's. Keys of this machine and programs are
// offered unticked and marked in the Note column. OK writes the preset
// (asking before it replaces one of that name); a name that cannot be a
// file name is refused with the reason, and the dialog stays open.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "session/EditorSession.h"
#include "session/PresetView.h"
#include "winui/Dialog.h"

namespace velkin {

class SavePresetDialog : public winui::Dialog {
public:
    using Scope = velkin::EditorSession::PresetScope;
    // The values a scope offers; false, with a reason ("" when the user
    // cancelled a question of its own, such as the file to compare with).
    using Candidates =
        std::function<bool(Scope, std::vector<velkin::PresetValue>&, std::string& reason)>;

    SavePresetDialog(HWND parent, velkin::PresetStore store, std::string section,
                     Candidates candidates);

    // After OK: the file written and the preset's name.
    const std::filesystem::path& Written() const { return m_written; }
    const std::string& Name() const { return m_name; }

    // The note shown for a value ("" for most), and whether it is ticked at first.
    static std::string Note(const velkin::PresetValue& value);
    static bool TickedAtFirst(const velkin::PresetValue& value);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    std::span<const winui::CommandEntry> Commands() const override;

private:
    void OnScopeChange();
    void OnSelectAll();
    void OnSelectNone();
    void Fill();
    void TickAll(bool ticked);

    velkin::PresetStore m_store;
    std::string m_section;
    Candidates m_candidates;
    int m_scope = 0;  // the choice the rows were made for
    std::vector<velkin::PresetValue> m_values;
    std::filesystem::path m_written;
    std::string m_name;
};

}  // namespace velkin
