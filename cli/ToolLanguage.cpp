#include "cli/ToolLanguage.h"

#include "lang/Choose.h"
#include "lang/Tags.h"
#include "lang/Texts.h"

namespace velkin::cli {

std::optional<std::string> LangArgument(const std::vector<std::string>& arguments) {
    std::optional<std::string> tag;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--")
            break;
        if (argument == "--lang" && i + 1 < arguments.size()) {
            tag = arguments[++i];
        } else if (argument.rfind("--lang=", 0) == 0) {
            tag = argument.substr(7);
        }
    }
    return tag;
}

std::vector<std::string> SystemLanguageTags() {
#ifdef _WIN32
    return lang::SystemLanguages();
#else
    return {lang::LocaleFromEnvironment()};
#endif
}

void UseLanguage(const std::optional<std::string>& requested) {
    lang::Texts& texts = lang::Current();
    texts.Choose(lang::ChooseLanguage(texts, requested.value_or(""), SystemLanguageTags()));
}

bool KnownLanguage(const std::string& tag) {
    return !lang::Current().Match(tag).empty();
}

std::string LanguageList() {
    std::string list;
    for (const lang::Language& language : lang::Current().Languages())
        list += (list.empty() ? "" : ", ") + language.tag;
    return list;
}

}  // namespace velkin::cli
