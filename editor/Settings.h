#pragma once
// The editor settings file: one INI section with three keys, kept in the
// folder the editor starts in.

inline constexpr const char* kSettingsFileName = "\\QzEditor.qzd";
inline constexpr const char* kSettingsSection = "QzEdit Options";
inline constexpr const char* kOpenLastKey = "Open last edit file at startup";
inline constexpr const char* kConfirmKey = "Confirm Each Write";
inline constexpr const char* kLastFileKey = "Last File";
inline constexpr const char* kNoLastFile = "***";
