/*
 * Works through a save plan's questions: each is shown as a message box and answered before the
 * next is fetched, until NextQuestion gives null.
 */
#include "editor/MessageBoxPrompt.h"

#include "winui/MessageBox.h"

void AskWithMessageBoxes(velkin::SavePlan& plan) {
    while (const velkin::SaveQuestion* question = plan.NextQuestion()) {
        // Any result but IDYES or IDOK, a failed box included, answers false.
        if (question->kind == velkin::SaveQuestion::Kind::YesNo)
            plan.Answer(winui::ShowMessageBox(nullptr, question->text, question->caption,
                                              MB_YESNO) == IDYES);
        else
            plan.Answer(winui::ShowMessageBox(nullptr, question->text, question->caption,
                                              MB_OKCANCEL) == IDOK);
    }
}
