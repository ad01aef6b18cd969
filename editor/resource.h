// Resource IDs of the editor: dialogs, menu, accelerators, strings, icon and
// the controls of the main and options dialogs. The About box keeps its own
// IDs in about/resource.h.
#pragma once

#define IDS_ABOUTBOX 101
#define IDD_VELKIN_DIALOG 102
#define IDR_MAINFRAME 128
#define IDR_MAIN_MENU 130
#define IDD_OPTIONS 131
#define IDR_ACCELERATORS 133
#define IDD_RESTORE_BACKUP 140
#define IDD_REVIEW_CHANGES 141
#define IDD_IMPORT_SETTINGS 142
#define IDD_SAVE_PRESET 143
#define IDD_MANAGE_PRESETS 144
#define IDD_ADD_KEY 145

// System-menu command of the About item; the system keeps the low four bits.
#define IDM_ABOUTBOX 0x0010

// Main dialog controls.
#define IDC_SAVE_ALL 1003
#define IDC_SECTION_LIST 1006
#define IDC_KEY_NAME 1012
#define IDC_KEY_LIST 1013
#define IDC_NEW_VALUE 1014
#define IDC_STORED_VALUE 1015
#define IDC_KEY_TYPE 1016
#define IDC_SAVE_CURRENT_KEY 1017
#define IDC_REVERT 1018
#define IDC_KEY_INFO 1020
#define IDC_BROWSE 1021
#define IDC_OPEN_PLR 1030
#define IDC_VALID_VALUES 1034
#define IDC_STATUS 1040
#define IDC_SEARCH 1041
#define IDC_VALIDITY 1042

// The main dialog's labels and group boxes: IDs of their own, so that the
// layout can place them.
#define IDC_FIND_LABEL 1070
#define IDC_LISTS_GROUP 1071
#define IDC_SECTIONS_LABEL 1072
#define IDC_KEYS_LABEL 1073
#define IDC_KEY_GROUP 1074
#define IDC_KEY_NAME_LABEL 1075
#define IDC_STORED_VALUE_LABEL 1076
#define IDC_KEY_INFO_LABEL 1077
#define IDC_VALID_VALUES_LABEL 1078
#define IDC_NEW_VALUE_LABEL 1079
#define IDC_KEY_TYPE_LABEL 1080

// Restore Backup and Review Changes dialogs.
#define IDC_BACKUP_LIST 1050
#define IDC_CHANGE_LIST 1051
#define IDC_REVERT_SELECTED 1052
#define IDC_REVIEW_SAVE_ALL 1053

// Import Settings dialog.
#define IDC_IMPORT_LIST 1060
#define IDC_SELECT_ALL 1061
#define IDC_SELECT_NONE 1062
#define IDC_SECTION_FILTER 1063
#define IDC_IMPORT_FROM 1064

// Save as Preset dialog.
#define IDC_PRESET_NAME 1096
#define IDC_PRESET_DESCRIPTION 1097
#define IDC_PRESET_KEYS 1098
#define IDC_PRESET_SCOPE 1099

// Add Key dialog: the section (a choice or a new name), the key, its value,
// and the line saying why they cannot be stored.
#define IDC_ADD_KEY_SECTION 1092
#define IDC_ADD_KEY_NAME 1093
#define IDC_ADD_KEY_VALUE 1094
#define IDC_ADD_KEY_REASON 1108  // 1095 is the Options dialog's Language

// Manage Presets dialog.
#define IDC_PRESET_LIST 1100
#define IDC_PRESET_RENAME 1101
#define IDC_PRESET_DELETE 1102
#define IDC_PRESET_SHOWN_KEYS 1103
#define IDC_PRESET_OPEN_FOLDER 1104
#define IDC_PRESET_IMPORT 1105
#define IDC_PRESET_NEW_NAME 1106
#define IDC_PRESET_APPLY 1107

// Options dialog controls: with the options they show.
#include "session/OptionControls.h"

// Menu commands.
#define ID_FILE_OPEN_PLR 32771
#define ID_FILE_SAVE_PLR 32772
#define ID_FILE_EXIT 32773
#define ID_HELP_ABOUT 32774
#define ID_OPTIONS 32775
#define ID_FILE_RESTORE_BACKUP 32776
#define ID_FILE_REVIEW_CHANGES 32777
#define ID_FILE_IMPORT 32778
#define ID_ACCEL_FIND 32779
#define ID_EDIT_UNDO 32780
#define ID_EDIT_REDO 32781
#define ID_EDIT_VALUE 32782
#define ID_EDIT_TOGGLE 32783
#define ID_EDIT_BROWSE 32784
// The arrow keys in the new-value field of a whole-number key: a step up or
// down by one, and by ten (Page Up, Page Down).
#define ID_STEP_UP 32785
#define ID_STEP_DOWN 32786
#define ID_STEP_PAGE_UP 32787
#define ID_STEP_PAGE_DOWN 32788
#define ID_EDIT_ADD_KEY 32801
#define ID_EDIT_REMOVE_KEY 32802

// The Presets menu: Save as Preset, Manage Presets, More Presets (the
// presets past the fortieth), and one item per preset, in name order.
#define ID_PRESET_SAVE 32803
#define ID_PRESET_MANAGE 32804
#define ID_PRESET_MORE 32805
#define ID_PRESET_FIRST 32810
#define ID_PRESET_LAST 32849

// Accelerator commands (the classic File Open and File Save numbers).
#define ID_ACCEL_OPEN 57601
#define ID_ACCEL_SAVE 57603

// The recent files in the File menu (the classic numbers of the first to the
// eighth recent file).
#define ID_FILE_RECENT_FIRST 57616
#define ID_FILE_RECENT_LAST 57623

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
