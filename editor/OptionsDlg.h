#pragma once
// The options dialog: each option the settings declare in its control, shown as given;
// on OK it holds the options chosen (storing them is the session's work).
// Its words and the languages it offers come from the tables of texts.
#include <string>
#include <vector>

#include "lang/Texts.h"
#include "session/Settings.h"
#include "winui/Dialog.h"

class COptionsDlg : public velkin::winui::Dialog {
public:
    COptionsDlg(HWND parent, const velkin::EditorSettings& shown);

    // The settings shown, with the options as ticked when OK was pressed.
    const velkin::EditorSettings& Chosen() const { return m_settings; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The languages in the drop-down, the one chosen selected.
    void ShowChoices(HWND control, const std::string& chosen);

    velkin::EditorSettings m_settings;
    std::vector<velkin::lang::Language> m_choices;  // the drop-down's entries, in order
};
