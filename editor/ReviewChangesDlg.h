#pragma once
// The Review Changes dialog: every unsaved change of the open profile, one
// per line ("[section] key: value in file -> new value"), several of them
// selectable; Revert Selected unstages those, Save All saves every change as
// Save All Modified does, Close leaves. The main dialog does the work.
#include <functional>
#include <vector>

#include "session/EditorSession.h"
#include "winui/Dialog.h"

namespace velkin {

// What the dialog asks of the main dialog.
struct ChangeReview {
    std::function<std::vector<UnsavedChange>()> list;
    std::function<void(const std::vector<UnsavedChange>&)> revert;
    std::function<void()> saveAll;
};

class ReviewChangesDialog : public winui::Dialog {
public:
    ReviewChangesDialog(HWND parent, ChangeReview review);

protected:
    bool OnInitDialog() override;
    std::span<const winui::CommandEntry> Commands() const override;

private:
    void OnRevertSelected();
    void OnSaveAll();
    // Revert Selected acts on the rows chosen: enabled only with one.
    void OnSelectionChange();
    // Lists the changes as they are now.
    void Fill();

    ChangeReview m_review;
    std::vector<UnsavedChange> m_shown;
};

// One line of the list.
std::string ChangeListText(const UnsavedChange& change);

}  // namespace velkin
