#pragma once
// Which language the program speaks: the setting's (Language= in the
// settings file: empty for the system's), else the first of the system's
// languages a table serves, else English.
#include <string>
#include <string_view>
#include <vector>

#include "lang/Texts.h"

namespace velkin::lang {

// systemTags: best first (on Windows SystemLanguages(), natively the
// locale from the environment).
[[nodiscard]] std::string ChooseLanguage(const Texts& texts, std::string_view setting,
                                         const std::vector<std::string>& systemTags);

// The Language drop-down's entries: "System default" (tag empty, in the
// chosen language), then every language named in itself.
[[nodiscard]] std::vector<Language> LanguageChoices(const Texts& texts);

#ifdef _WIN32
// The Windows display language (GetUserDefaultUILanguage), then the user's
// preferred UI languages, as tags.
[[nodiscard]] std::vector<std::string> SystemLanguages();
#endif

}  // namespace velkin::lang
