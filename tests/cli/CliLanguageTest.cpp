// The language velkin-cli speaks: --lang before or after the command, else
// (natively) the first of LC_ALL, LC_MESSAGES and LANG that is set, read by
// the tool itself, so no locale needs to be generated; English else. Only the
// words change: the exit code stays the same.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>

#include <string>
#include <vector>

#include "RunProgram.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

// None of the three set: the machine's own are not the test's.
const EnvironmentChanges kNoLocale = {
    {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt}};

EnvironmentChanges Locale(std::optional<std::string> lcAll, std::optional<std::string> lcMessages,
                          std::optional<std::string> lang) {
    return {{"LC_ALL", std::move(lcAll)},
            {"LC_MESSAGES", std::move(lcMessages)},
            {"LANG", std::move(lang)}};
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

class CliLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteBytes(m_file, testsupport::ReadBytes(
                                            testsupport::SourcePath("samples/Player.plr")));
    }
    ProgramResult Run(std::vector<std::string> args, const EnvironmentChanges& locale) {
        for (std::string& arg : args)
            if (arg == "@FILE@")
                arg = m_file.string();
        return RunProgram(VelkinCliPath(), args, m_folder.Path(), locale);
    }
    std::string Named(std::string text) const {
        const std::string file = m_file.string();
        for (std::size_t at = text.find("@FILE@"); at != std::string::npos;
             at = text.find("@FILE@", at + file.size()))
            text.replace(at, 6, file);
        return text;
    }

    testsupport::ScratchFolder m_folder{"velkin-cli-language"};
    fs::path m_file = m_folder.Path() / "Player.plr";
};

struct LanguageCase {
    const char* name;
    std::vector<std::string> args;
    EnvironmentChanges locale;
    const char* firstLine;  // of the error stream; @FILE@ the file's path
    int code;
    bool readsLocale;  // natively only: on Windows the display language counts
};

TEST_F(CliLanguage, MessagesComeInTheLanguageChosenWithTheSameExitCode) {
    const std::vector<std::string> noKey = {"get", "@FILE@", "Driver", "No Such Key"};
    const std::vector<std::string> keyMissing = {"get", "@FILE@", "Driver"};
    const char* russianNoKey =
        "velkin-cli get: в файле \"@FILE@\" нет ключа «No Such Key» в разделе «Driver»";
    const char* germanNoKey =
        "velkin-cli get: die Datei \"@FILE@\" hat keinen Schlüssel „No Such Key“ im Abschnitt "
        "„Driver“";
    const char* englishNoKey =
        "velkin-cli get: the file \"@FILE@\" has no key \"No Such Key\" in the section \"Driver\"";
    const std::vector<LanguageCase> cases = {
        {"no locale at all", noKey, kNoLocale, englishNoKey, 1, true},
        {"LANG alone", noKey, Locale(std::nullopt, std::nullopt, "ru_RU.UTF-8"), russianNoKey, 1,
         true},
        {"LANG alone, a usage error", keyMissing,
         Locale(std::nullopt, std::nullopt, "ru_RU.UTF-8"),
         "velkin-cli get: KEY: обязательный аргумент", 2, true},
        {"LC_ALL over LANG", noKey, Locale("de_DE.UTF-8", std::nullopt, "ru_RU.UTF-8"),
         germanNoKey, 1, true},
        {"LC_MESSAGES over LANG", keyMissing, Locale(std::nullopt, "fr_FR.UTF-8", "ru_RU.UTF-8"),
         "velkin-cli get : KEY est obligatoire", 2, true},
        {"LC_ALL=C over LANG: English", noKey, Locale("C", std::nullopt, "de_DE.UTF-8"),
         englishNoKey, 1, true},
        {"LC_ALL=POSIX over LC_MESSAGES", noKey, Locale("POSIX", "de_DE.UTF-8", std::nullopt),
         englishNoKey, 1, true},
        {"an empty LC_ALL is not set", noKey, Locale("", std::nullopt, "de_DE@euro"), germanNoKey,
         1, true},
        {"a language no table has: English", noKey, Locale(std::nullopt, std::nullopt, "sv_SE.UTF-8"),
         englishNoKey, 1, true},
        {"--lang before the command, over the locale",
         {"--lang", "de", "get", "@FILE@", "Driver", "No Such Key"},
         Locale(std::nullopt, std::nullopt, "ru_RU.UTF-8"), germanNoKey, 1, false},
        {"--lang after the command", {"get", "@FILE@", "Driver", "No Such Key", "--lang", "de"},
         kEnglishLocale, germanNoKey, 1, false},
        {"--lang=TAG among the arguments", {"get", "@FILE@", "--lang=de", "Driver", "No Such Key"},
         kEnglishLocale, germanNoKey, 1, false},
        {"--lang of a region", {"get", "@FILE@", "Driver", "No Such Key", "--lang", "ru-UA"},
         kEnglishLocale, russianNoKey, 1, false},
        {"--lang en over a German locale", {"--lang", "en", "get", "@FILE@", "Driver", "No Such Key"},
         Locale("de_DE.UTF-8", std::nullopt, std::nullopt), englishNoKey, 1, false},
        {"--lang de, CLI11's usage error", {"--lang", "de", "get", "@FILE@", "Driver"},
         kEnglishLocale, "velkin-cli get: KEY ist erforderlich", 2, false},
        {"--lang no table serves: a usage error",
         {"get", "@FILE@", "Driver", "No Such Key", "--lang", "xx"}, kEnglishLocale,
         "velkin-cli get: --lang: \"xx\" is no language this program knows: de, fr, es, it, "
         "pt-BR, pl, ru, ja, zh-CN, en",
         2, false},
        {"--lang no table serves, said in the locale's language",
         {"--lang", "sv", "get", "@FILE@", "Driver", "No Such Key"},
         Locale(std::nullopt, std::nullopt, "de_DE.UTF-8"),
         "velkin-cli get: --lang: „sv“ ist keine Sprache, die dieses Programm kennt: de, fr, es, "
         "it, pt-BR, pl, ru, ja, zh-CN, en",
         2, true},
        {"a word that is no command, after --lang", {"--lang", "de", "frobnicate"},
         kEnglishLocale,
         "velkin-cli: „frobnicate“ ist kein Befehl; die Befehle sind list, get, set, diff, check, "
         "import, catalogue, lang und preset.",
         2, false},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef _WIN32
        if (c.readsLocale)
            continue;
#endif
        const ProgramResult r = Run(c.args, c.locale);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(FirstLine(r.err), Named(c.firstLine));
        EXPECT_EQ(r.out, "");
    }
}

// CLI11's messages that the recorded usage errors do not show, each in
// German: what it puts in them (a name, a count, a type) in its place.
TEST_F(CliLanguage, EveryFormOfCliElevensErrorsInGerman) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"list", "@FILE@", "--force=maybe"},
         "velkin-cli list: Umwandlung nicht möglich: --force = maybe"},
        {{"list", "@FILE@", "--section=a", "--section=b"},
         "velkin-cli list: --section: höchstens 1 erlaubt, aber 2 erhalten"},
        {{"get", "@FILE@", "a", "b", "c", "d"},
         "velkin-cli get: Diese Argumente wurden nicht erwartet: d c"},
        {{"preset", "save", "name", "@FILE@", "--key", "Driver"},
         "velkin-cli preset: --key: Wert fehlt (2 × [TEXT,TEXT] erforderlich)"},
    };
    for (const auto& [args, line] : cases) {
        SCOPED_TRACE(line);
        std::vector<std::string> german = {"--lang", "de"};
        german.insert(german.end(), args.begin(), args.end());
        const ProgramResult r = Run(german, kEnglishLocale);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(FirstLine(r.err), Named(line));
    }
}

// A counted message in the language's form for the count, and a preset
// command's own message.
TEST_F(CliLanguage, PresetMessagesCountAsTheLanguageDoes) {
    struct Case {
        const char* lang;
        const char* section;
        const char* err;
    };
    const Case cases[] = {
        {"ru", "Driver",
         "velkin-cli preset save: пропущено 3 ключа, принадлежащих этому компьютеру "
         "(--with-machine-keys берёт их).\n"},
        {"ru", "Multiplayer Options",
         "velkin-cli preset save: пропущено 6 ключей, принадлежащих этому компьютеру "
         "(--with-machine-keys берёт их).\n"},
        {"de", "Driver",
         "velkin-cli preset save: 3 Schlüssel ausgelassen, die zu diesem Computer gehören "
         "(--with-machine-keys übernimmt sie).\n"},
        {"en", "Driver",
         "velkin-cli preset save: left out 3 keys that belong to this machine "
         "(--with-machine-keys takes them).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.section);
        const std::string folder = (m_folder.Path() / (std::string("presets-") + c.lang)).string();
        const ProgramResult r = Run(
            {"preset", "save", "mine", "@FILE@", "--section", c.section, "--presets", folder,
             "--lang", c.lang},
            kEnglishLocale);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, c.err);
        fs::remove_all(folder);
    }
    const ProgramResult missing = Run(
        {"--lang", "de", "preset", "show", "nosuch", "--presets", m_folder.Path().string()},
        kEnglishLocale);
    EXPECT_EQ(missing.code, 3);
    EXPECT_EQ(missing.err, "velkin-cli preset show: es gibt keine Vorlage „nosuch“ in " +
                               m_folder.Path().string() + ".\n");
}

// The help's own words and the commands' descriptions, and CLI11's
// headings, in German; the names of options, commands and arguments stay.
TEST_F(CliLanguage, HelpInGermanBeforeOrAfterTheCommand) {
    const ProgramResult program = Run({"--lang", "de", "--help"}, kEnglishLocale);
    EXPECT_EQ(program.code, 0);
    for (const char* line : {
             "Aufruf: velkin-cli [OPTIONEN] BEFEHL\n",
             "\nOptionen:\n",
             "\n  -h,--help                   Diese Hilfe anzeigen und beenden\n",
             "\n  --version                   Die Version des Programms anzeigen und beenden\n",
             "\n  --lang TEXT                 Die Sprache der Meldungen und der Hilfe: ein "
             "Sprachcode wie de oder pt-BR (standardmäßig die des Systems).\n",
             "\nBefehle:\n",
             "\n  list                        Eine Zeile je Katalogschlüssel, in "
             "Katalogreihenfolge: <Abschnitt> TAB <Schlüssel> TAB <Wert>.\n",
         })
        EXPECT_NE(program.out.find(line), std::string::npos) << line << "\n" << program.out;

    const std::string command =
        "Der Wert des Schlüssels und ein Zeilenumbruch; Exitcode 1, wenn der Datei der "
        "Schlüssel fehlt.\n"
        "Aufruf: velkin-cli get [OPTIONEN] FILE SECTION KEY\n"
        "\n"
        "Argumente:\n"
        "  FILE TEXT ERFORDERLICH      Das Profil.\n"
        "  SECTION TEXT ERFORDERLICH   Der Name des Abschnitts.\n"
        "  KEY TEXT ERFORDERLICH       Der Name des Schlüssels.\n"
        "\n"
        "Optionen:\n"
        "  -h,--help                   Diese Hilfe anzeigen und beenden\n"
        "  --force                     Die Datei auch lesen, wenn sie kein Profil ist.\n"
        "\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--lang", "de", "get", "--help"},
          std::vector<std::string>{"get", "--help", "--lang", "de"},
          std::vector<std::string>{"get", "--lang=de", "--help"}}) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        const ProgramResult r = Run(args, kEnglishLocale);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, command);
        EXPECT_EQ(r.err, "");
    }
}

// A label in Cyrillic or Japanese takes fewer columns than bytes: the
// descriptions still start at the one column.
TEST_F(CliLanguage, HelpLinesAlignByColumnsNotBytes) {
    const ProgramResult russian = Run({"get", "--help", "--lang", "ru"}, kEnglishLocale);
    EXPECT_NE(russian.out.find("\n  SECTION ТЕКСТ ОБЯЗАТЕЛЬНО   Имя раздела.\n"), std::string::npos)
        << russian.out;
    const ProgramResult japanese = Run({"get", "--help", "--lang", "ja"}, kEnglishLocale);
    EXPECT_NE(japanese.out.find("\n  SECTION テキスト 必須       セクションの名前。\n"),
              std::string::npos)
        << japanese.out;
}

// A folder "lang" beside the program: a table of a language not built in
// adds it (what it lacks in English), one of a built-in language replaces
// only the texts it holds, and a bad line is reported once, with its file
// and line, and left out.
TEST_F(CliLanguage, TablesBesideTheProgramAddOrReplaceTexts) {
    const fs::path tool = m_folder.Path() / "tool";
    fs::create_directories(tool / "lang");
    const fs::path program = tool / fs::path(VelkinCliPath()).filename();
    fs::copy_file(VelkinCliPath(), program);
    testsupport::WriteBytes(tool / "lang" / "nl.txt",
                            "lang.name\tNederlands\n"
                            "fmt.plural\tone-other\n"
                            "cli.get.no-key\thet bestand {1} heeft geen sleutel \"{2}\" in de "
                            "sectie \"{3}\"\n"
                            "a line without a tab\n");
    testsupport::WriteBytes(tool / "lang" / "de.txt", "cli.parse.required\t{1} fehlt\n");
    // The fault in the language chosen, which the files read may name.
    const std::string fault =
        "velkin-cli: nl.txt:4: the line has no tab between an identifier and its text";
    const std::string germanFault =
        "velkin-cli: nl.txt:4: in der Zeile steht kein Tabulator zwischen Bezeichner und Text";
    struct Case {
        std::vector<std::string> args;
        std::string err;
        int code;
    };
    const std::vector<Case> cases = {
        {{"--lang", "nl", "get", "@FILE@", "Driver", "No Such Key"},
         fault + " (the line is left out)\n"
                 "velkin-cli get: het bestand \"@FILE@\" heeft geen sleutel \"No Such Key\" in de "
                 "sectie \"Driver\"\n",
         1},
        // The added language's missing text is English's.
        {{"--lang", "nl", "get", "@FILE@", "Driver", "No Such Key", "extra"},
         fault + " (the line is left out)\n"
                 "velkin-cli get: The following argument was not expected: extra\n",
         2},
        // German: the one text replaced, the rest the built-in ones.
        {{"get", "@FILE@", "Driver", "--lang", "de"},
         germanFault + " (die Zeile wird ausgelassen)\nvelkin-cli get: KEY fehlt\n", 2},
        {{"get", "@FILE@", "Driver", "No Such Key", "--lang", "de"},
         germanFault + " (die Zeile wird ausgelassen)\n"
                 "velkin-cli get: die Datei \"@FILE@\" hat keinen Schlüssel „No Such Key“ im "
                 "Abschnitt „Driver“\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (arg == "@FILE@")
                arg = m_file.string();
        const ProgramResult r = RunProgram(program.string(), args, m_folder.Path());
        EXPECT_EQ(r.code, c.code);
        // Up to the usage that follows a usage error.
        EXPECT_EQ(r.err.substr(0, r.err.find("\n\n") == std::string::npos
                                      ? std::string::npos
                                      : r.err.find("\n\n") + 1),
                  Named(c.err));
    }
}

#ifdef _WIN32
// velkin-cli.exe follows the Windows display language. Under Wine a program
// takes it from the locale Wine starts in, and the tool inherits the test's:
// the test's CMakeLists runs this test once more on a German system
// (VELKIN_DISPLAY_LANGUAGE=de); in the English run it has nothing to show.
TEST_F(CliLanguage, WindowsDisplayLanguageChoosesWithoutLang) {
    const char* expected = std::getenv("VELKIN_DISPLAY_LANGUAGE");
    if (!expected || std::string(expected) != "de")
        GTEST_SKIP() << "run on a German system by its own test entry";
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_GERMAN);
    const ProgramResult german = Run({"get", "@FILE@", "Driver"}, kEnglishLocale);
    EXPECT_EQ(german.code, 2);
    EXPECT_EQ(FirstLine(german.err), "velkin-cli get: KEY ist erforderlich");
    const ProgramResult english = Run({"--lang", "en", "get", "@FILE@", "Driver"}, kEnglishLocale);
    EXPECT_EQ(english.code, 2);
    EXPECT_EQ(FirstLine(english.err), "velkin-cli get: KEY is required");
}
#endif

}  // namespace
