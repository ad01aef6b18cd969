#pragma once
// The IDs of the Options dialog's controls, one per option: the dialog's
// resource script places them, Settings.cpp's declaration of the options
// names the one that shows each. Macros only, for the resource compiler.
#define IDC_OPEN_LAST_CHECK 1025
#define IDC_CONFIRM_CHECK 1026
#define IDC_ASK_DISCARD_CHECK 1027
#define IDC_GAME_PROGRAMS 1091
#define IDC_LANGUAGE 1095
// Their labels, worded at run time.
#define IDC_LANGUAGE_LABEL 1190
#define IDC_GAME_PROGRAMS_LABEL 1191
