#include "editor/ReviewChangesDlg.h"

#include <algorithm>
#include <utility>

#include "editor/resource.h"
#include "lang/Texts.h"
#include "profile/CodePage.h"
#include "winui/DialogTexts.h"
#include "winui/WideText.h"

namespace velkin {

std::string ChangeListText(const UnsavedChange& change) {
    // The profile's bytes read as the game reads them; the word for a
    // removal is the program's.
    const std::string key = ProfileTextForMessage("[" + change.sectionName + "] " +
                                                  change.keyName + ": ");
    if (change.remove)
        return key + lang::Text("dlg.review.remove");
    return key + ProfileTextForMessage(change.fileValue + " -> " + change.newValue);
}

ReviewChangesDialog::ReviewChangesDialog(HWND parent, ChangeReview review)
    : Dialog(IDD_REVIEW_CHANGES, parent), m_review(std::move(review)) {}

std::span<const winui::CommandEntry> ReviewChangesDialog::Commands() const {
    using winui::Call;
    using D = ReviewChangesDialog;
    static constexpr winui::CommandEntry kCommands[] = {
        {IDC_REVERT_SELECTED, BN_CLICKED, &Call<D, &D::OnRevertSelected>},
        {IDC_REVIEW_SAVE_ALL, BN_CLICKED, &Call<D, &D::OnSaveAll>},
        {IDC_CHANGE_LIST, LBN_SELCHANGE, &Call<D, &D::OnSelectionChange>},
    };
    return kCommands;
}

bool ReviewChangesDialog::OnInitDialog() {
    static constexpr winui::ItemText kTexts[] = {
        {IDC_CHANGE_LIST, "dlg.review.label", 1},
        {IDC_REVERT_SELECTED, "dlg.review.revert"},
        {IDC_REVIEW_SAVE_ALL, "dlg.review.save-all"},
        {IDCANCEL, "dlg.review.close"},
    };
    winui::ShowTexts(Handle(), "dlg.review.caption", kTexts);
    Fill();
    return true;
}

void ReviewChangesDialog::Fill() {
    HWND list = Item(IDC_CHANGE_LIST);
    m_shown = m_review.list();
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Values can be long: the list scrolls sideways to the widest line.
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const UnsavedChange& change : m_shown) {
        const std::wstring text = winui::Wide(ChangeListText(change));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SIZE size = {};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
    EnableWindow(Item(IDC_REVIEW_SAVE_ALL), !m_shown.empty());
    OnSelectionChange();
}

void ReviewChangesDialog::OnSelectionChange() {
    HWND button = Item(IDC_REVERT_SELECTED);
    const bool chosen = SendMessageA(Item(IDC_CHANGE_LIST), LB_GETSELCOUNT, 0, 0) > 0;
    // The keyboard is not left on a button that went grey.
    if (!chosen && GetFocus() == button)
        SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_CHANGE_LIST)),
                     TRUE);
    EnableWindow(button, chosen);
}

void ReviewChangesDialog::OnRevertSelected() {
    HWND list = Item(IDC_CHANGE_LIST);
    const LRESULT count = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    if (count <= 0)
        return;
    std::vector<int> selected(static_cast<std::size_t>(count));
    SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(count),
                 reinterpret_cast<LPARAM>(selected.data()));
    std::vector<UnsavedChange> chosen;
    for (int index : selected) {
        if (index >= 0 && static_cast<std::size_t>(index) < m_shown.size())
            chosen.push_back(m_shown[static_cast<std::size_t>(index)]);
    }
    m_review.revert(chosen);
    Fill();
}

void ReviewChangesDialog::OnSaveAll() {
    m_review.saveAll();
    Fill();
}

}  // namespace velkin
