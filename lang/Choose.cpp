/*
 * Tries each wished language in turn against the tables, the setting before the system's. A
 * setting that matches nothing falls through to the system's tags. The result is the tag Match
 * gave, not the wish as written.
 */
#include "lang/Choose.h"

namespace velkin::lang {

std::string ChooseLanguage(const Texts& texts, std::string_view setting,
                           const std::vector<std::string>& systemTags) {
    if (!setting.empty())
        if (std::string tag = texts.Match(setting); !tag.empty())
            return tag;
    for (const std::string& system : systemTags)
        if (std::string tag = texts.Match(system); !tag.empty())
            return tag;
    return "en";
}

std::vector<Language> LanguageChoices(const Texts& texts) {
    std::vector<Language> choices = {{"", texts.Text("options.language.default")}};
    for (Language& language : texts.Languages())
        choices.push_back(std::move(language));
    return choices;
}

}  // namespace velkin::lang
