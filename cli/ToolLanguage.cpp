/*
 * Decides which language the tool's texts appear in and loads extra tables from beside the
 * program. LangArgument picks the request out of the raw arguments, and UseLanguage weighs it
 * against SystemLanguageTags. All the lookups share the one object behind lang::Current(), so
 * KnownLanguage and LanguageList take in the folder's tables only once UseLanguage has run.
 */
#include "cli/ToolLanguage.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>

#include "lang/Choose.h"
#include "lang/Tags.h"
#include "lang/Texts.h"

namespace velkin::cli {

std::optional<std::string> LangArgument(const std::vector<std::string>& arguments) {
    std::optional<std::string> tag;
    // Index 0 is skipped as the program's name. Later matches overwrite earlier ones: "--lang de
    // --lang=fr" gives "fr".
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--")
            break;
        // The value is consumed with its option, so a "--" right after --lang is taken as the tag
        // and does not end the scan.
        if (argument == "--lang" && i + 1 < arguments.size()) {
            tag = arguments[++i];
        } else if (argument.rfind("--lang=", 0) == 0) {
            // 7 is the length of "--lang=". With nothing after it the tag is empty but present,
            // which UseLanguage treats like none.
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

namespace {

// The folder the program was started from; empty when the system does not say.
std::filesystem::path ProgramFolder() {
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A path that does not fit is cut off and the returned length equals the buffer size, so
        // only a smaller length is a whole path. Otherwise the buffer doubles, 260 to 520 and so
        // on.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).parent_path();
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
#endif
}

}  // namespace

void UseLanguage(const std::optional<std::string>& requested, std::ostream& err) {
    lang::Texts& texts = lang::Current();
    std::vector<lang::Fault> faults;
    // With an empty folder, "lang" would be looked up in the current folder instead.
    if (const std::filesystem::path folder = ProgramFolder(); !folder.empty())
        faults = texts.AddFolder(folder / "lang");
    // Chosen after the folder is added, so its languages can be picked, and before the faults are
    // written, so they come in the chosen language.
    texts.Choose(lang::ChooseLanguage(texts, requested.value_or(""), SystemLanguageTags()));
    for (const lang::Fault& fault : faults)
        err << lang::Format(fault.line ? "cli.lang.folder.fault" : "cli.fail.program",
                            {fault.Text()})
            << '\n';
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
