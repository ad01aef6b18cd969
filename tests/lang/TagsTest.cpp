// Which language the system asks for: the locale variables as gettext reads
// them, Windows' language IDs and names, and the setting over both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/Choose.h"
#include "lang/Tags.h"
#include "lang/Texts.h"

namespace {

using velkin::lang::Texts;

struct EnvironmentCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* tag;  // the table chosen
};

TEST(Tags, TheLocaleVariablesChooseAsGettextReadsThem) {
    const EnvironmentCase cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "pt_BR", "pt-BR"},
        {nullptr, nullptr, "pt_PT.UTF-8", "pt-BR"},
        {nullptr, nullptr, "zh_CN.UTF-8", "zh-CN"},
        {nullptr, nullptr, "zh_SG.GB2312", "zh-CN"},
        {nullptr, nullptr, "zh_TW.UTF-8", "en"},
        {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, nullptr, "ja_JP.eucJP", "ja"},
        {nullptr, nullptr, "fr_CA.UTF-8@euro", "fr"},
        {nullptr, nullptr, "de_AT@euro", "de"},
        {nullptr, nullptr, "pl", "pl"},
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "nl_NL.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en"},
        // The first set wins, also over a language the tables lack; an empty one is not set.
        {"it_IT.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "it"},
        {"", "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
        {nullptr, "", "es_ES.UTF-8", "es"},
        {"C", nullptr, "de_DE.UTF-8", "en"},
        {"nl_NL", nullptr, "de_DE.UTF-8", "en"},
    };
    const Texts texts;
    for (const EnvironmentCase& row : cases) {
        const std::string locale =
            velkin::lang::LocaleFromVariables(row.lcAll, row.lcMessages, row.lang);
        EXPECT_EQ(velkin::lang::ChooseLanguage(texts, "", {locale}), row.tag)
            << (row.lcAll ? row.lcAll : "-") << " " << (row.lcMessages ? row.lcMessages : "-")
            << " " << (row.lang ? row.lang : "-");
    }
}

struct LangIdCase {
    std::uint16_t langId;
    const char* tag;     // as the mapping names it
    const char* chosen;  // the table that serves it
};

TEST(Tags, AWindowsLanguageIdNamesItsTable) {
    const LangIdCase cases[] = {
        {0x0409, "en-US", "en"},  {0x0809, "en-GB", "en"},  {0x0c09, "en", "en"},
        {0x0407, "de-DE", "de"},  {0x0c07, "de", "de"},     {0x0807, "de", "de"},
        {0x040c, "fr-FR", "fr"},  {0x0c0c, "fr", "fr"},     {0x0c0a, "es", "es"},
        {0x080a, "es", "es"},     {0x0410, "it", "it"},     {0x0416, "pt-BR", "pt-BR"},
        {0x0816, "pt-PT", "pt-BR"}, {0x0415, "pl", "pl"},   {0x0419, "ru", "ru"},
        {0x0411, "ja", "ja"},     {0x0804, "zh-CN", "zh-CN"}, {0x1004, "zh-SG", "zh-CN"},
        {0x0404, "zh-TW", "en"},  {0x0c04, "zh-HK", "en"},  {0x1404, "zh-MO", "en"},
        {0x0413, "", "en"},       {0x0000, "", "en"},       {0x0400, "", "en"},
    };
    const Texts texts;
    for (const LangIdCase& row : cases) {
        const std::string tag = velkin::lang::TagForLangId(row.langId);
        EXPECT_EQ(tag, row.tag) << std::hex << row.langId;
        EXPECT_EQ(velkin::lang::ChooseLanguage(texts, "", {tag}), row.chosen)
            << std::hex << row.langId;
    }
}

TEST(Tags, TheSettingWinsThenTheSystemsListInOrder) {
    const Texts texts;
    using velkin::lang::ChooseLanguage;
    EXPECT_EQ(ChooseLanguage(texts, "pt-BR", {"de-DE"}), "pt-BR");
    EXPECT_EQ(ChooseLanguage(texts, "PT-br", {}), "pt-BR");
    EXPECT_EQ(ChooseLanguage(texts, "", {"de-DE", "fr-FR"}), "de");
    // Windows' preferred list: the first a table serves.
    EXPECT_EQ(ChooseLanguage(texts, "", {"nl-NL", "zh-Hant-TW", "zh-Hans-CN", "en-US"}), "zh-CN");
    EXPECT_EQ(ChooseLanguage(texts, "", {"", "ja-JP"}), "ja");
    // A setting no table serves is the system's language, not an empty window.
    EXPECT_EQ(ChooseLanguage(texts, "xx", {"ru-RU"}), "ru");
    EXPECT_EQ(ChooseLanguage(texts, "", {}), "en");
}

TEST(Tags, ATagIsLettersThenParts) {
    using velkin::lang::IsLanguageTag;
    for (const char* good : {"de", "pt-BR", "zh-CN", "zh-Hans-CN", "fil", "es-419"})
        EXPECT_TRUE(IsLanguageTag(good)) << good;
    for (const char* bad : {"", "x", "readme", "de-", "-de", "de_DE", "de..", "d3", "de-DE-"})
        EXPECT_FALSE(IsLanguageTag(bad)) << bad;
}

#ifdef _WIN32
TEST(Tags, WindowsNamesItsDisplayLanguagesAsTags) {
    const std::vector<std::string> tags = velkin::lang::SystemLanguages();
    ASSERT_FALSE(tags.empty());
    for (const std::string& tag : tags)
        EXPECT_TRUE(velkin::lang::IsLanguageTag(tag)) << tag;
}
#endif

}  // namespace
