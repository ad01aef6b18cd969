#pragma once
// Language tags ("de", "pt-BR", "zh-CN") from what the system says: the
// locale variables as gettext reads them, a Windows language ID, a name from
// Windows' list of preferred languages, or the program's setting.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::lang {

// A tag a table may carry: two or three letters, then parts of letters or
// digits after '-' ("de", "pt-BR", "zh-Hans-CN").
[[nodiscard]] bool IsLanguageTag(std::string_view tag);

// Of the tags there are, the one that serves requested: the same tag (case
// aside, '_' read as '-', a ".codeset" or "@modifier" dropped), else the one
// of the same language ("de-AT" -> "de", "pt" -> "pt-BR"); Chinese only in
// the simplified script ("zh", "zh-SG", "zh-Hans" -> "zh-CN", "zh-TW" none).
// Empty when none serves, also for "C" and "POSIX".
[[nodiscard]] std::string BestTag(std::string_view requested,
                                  const std::vector<std::string>& available);

// The locale the messages are in, as gettext picks it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty (null: not set). Given as
// written ("de_DE.UTF-8"); BestTag reads it.
[[nodiscard]] std::string LocaleFromVariables(const char* lcAll, const char* lcMessages,
                                              const char* lang);
// The same from this process's environment.
[[nodiscard]] std::string LocaleFromEnvironment();

// A Windows LANGID (primary language in the low 10 bits, sublanguage above)
// as a tag: 0x0407 -> "de-DE", 0x0416 -> "pt-BR", 0x0804 -> "zh-CN"; empty
// for a language no table could serve.
[[nodiscard]] std::string TagForLangId(std::uint16_t langId);

}  // namespace velkin::lang
