#pragma once
// The questions of a save as message boxes: no owner, no icon, through
// winui::ShowMessageBox so that tests can answer them.
#include "model/Save.h"

// Asks every question the plan has, in its order, and gives it the answers.
void AskWithMessageBoxes(velkin::SavePlan& plan);
