#pragma once
// Resource IDs of the About box (dialog 100).
#define IDD_ABOUTBOX 100
#define IDC_CREDITS 1018
#define IDC_MAKER_LINK 1017
#define IDC_MAIL_LINK 1031
#define IDR_MAINFRAME_ICON 128
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
