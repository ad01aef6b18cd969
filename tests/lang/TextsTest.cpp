// The lookup: a missing text comes in English, never empty nor as its
// identifier; a folder's tables add or replace texts, every bad line
// reported once; counts and times as each language writes them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lang/Choose.h"
#include "lang/Format.h"
#include "lang/Plural.h"
#include "lang/Texts.h"
#include "TestFiles.h"

namespace {

using velkin::lang::Fault;
using velkin::lang::Texts;

std::vector<std::string> FaultTexts(const std::vector<Fault>& faults) {
    std::vector<std::string> texts;
    for (const Fault& fault : faults)
        texts.push_back(fault.Text());
    return texts;
}

TEST(Texts, EnglishIsChosenAtFirstAndServesEveryIdentifier) {
    const Texts texts;
    EXPECT_EQ(texts.Chosen(), "en");
    EXPECT_EQ(texts.Text("menu.file.open"), "&Open Plr File");
    EXPECT_EQ(texts.Text("main.caption"), "TVX - Torvex Editor");
    EXPECT_THROW((void)texts.Text("no.such.text"), std::out_of_range);
}

TEST(Texts, ATextTheLanguageLacksComesInEnglish) {
    Texts texts;
    ASSERT_TRUE(texts.AddTable("xx", "lang.name\tXish\nmenu.file\t&Xile\n", "xx.txt").empty());
    texts.Choose("xx");
    ASSERT_EQ(texts.Chosen(), "xx");
    EXPECT_EQ(texts.Text("menu.file"), "&Xile");
    EXPECT_EQ(texts.Text("menu.edit"), "&Edit");
    EXPECT_EQ(texts.Format("msg.save-changes", {"Player.plr"}), "Save changes to Player.plr?");
    // A counted phrase the language lacks: English's form for the count.
    EXPECT_EQ(texts.Count("status.unsaved", 1), "1 unsaved change");
    EXPECT_EQ(texts.Count("status.unsaved", 3), "3 unsaved changes");
}

TEST(Texts, AnUnknownLanguageIsEnglish) {
    Texts texts;
    texts.Choose("de");
    texts.Choose("tlh");
    EXPECT_EQ(texts.Chosen(), "en");
    EXPECT_EQ(texts.Text("menu.edit"), "&Edit");
}

TEST(Texts, AFolderAddsAndReplacesEachBadLineReportedOnce) {
    testsupport::ScratchFolder folder("velkin-lang");
    testsupport::WriteBytes(folder / "de.txt",
                            "# a fix of one German text\n"
                            "menu.file\t&Datei!\n"
                            "msg.save-changes\t\xC3\x84nderungen speichern?\n");
    testsupport::WriteBytes(folder / "nl.txt",
                            "lang.name\tNederlands\n"
                            "menu.edit\t&Bewerken\n"
                            "menu.file\t&Bestand {1}\n"
                            "no tab\n");
    testsupport::WriteBytes(folder / "x.txt", "menu.edit\tx\n");
    testsupport::WriteBytes(folder / "notes.md", "not a table\n");
    Texts texts;
    const std::vector<std::string> faults = FaultTexts(texts.AddFolder(folder.Path()));
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "de.txt:3: msg.save-changes holds the placeholders none, English {1}",
                          "nl.txt:4: the line has no tab between an identifier and its text",
                          "nl.txt:3: menu.file holds the placeholders {1}, English none",
                          "x.txt: \"x\" is no language tag: name the file <tag>.txt, e.g. de.txt",
                      }));

    texts.Choose("de");
    EXPECT_EQ(texts.Text("menu.file"), "&Datei!");
    // The bad line changed nothing: the built-in German stays.
    Texts german;
    german.Choose("de");
    EXPECT_EQ(texts.Format("msg.save-changes", {"P.plr"}),
              german.Format("msg.save-changes", {"P.plr"}));
    EXPECT_NE(german.Text("msg.save-changes"), "\xC3\x84nderungen speichern?");
    texts.Choose("nl-NL");
    ASSERT_EQ(texts.Chosen(), "nl");
    EXPECT_EQ(texts.Text("menu.edit"), "&Bewerken");
    EXPECT_EQ(texts.Text("menu.file"), "&File");  // its bad line: English

    const std::vector<velkin::lang::Language> languages = texts.Languages();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.back().tag, "nl");
    EXPECT_EQ(languages.back().name, "Nederlands");
}

TEST(Texts, AMissingFolderAddsNothing) {
    Texts texts;
    EXPECT_TRUE(texts.AddFolder(testsupport::SourcePath("no/such/folder")).empty());
    EXPECT_EQ(texts.Languages().size(), 10u);
}

TEST(Texts, TheDropDownNamesEachLanguageInItself) {
    Texts texts;
    std::vector<std::string> names;
    for (const velkin::lang::Language& language : velkin::lang::LanguageChoices(texts))
        names.push_back(language.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "System default", "Deutsch", "Fran\xC3\xA7" "ais", "Espa\xC3\xB1ol",
                         "Italiano", "Portugu\xC3\xAAs (Brasil)", "Polski",
                         "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",
                         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                         "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87", "English"}));
    EXPECT_EQ(velkin::lang::LanguageChoices(texts).front().tag, "");
}

struct NumberCase {
    const char* tag;
    std::uint64_t value;
    const char* shown;
};

TEST(Texts, ACountIsGroupedAsTheLanguageWritesIt) {
    const NumberCase cases[] = {
        {"en", 999, "999"},
        {"en", 1234, "1,234"},
        {"en", 1234567, "1,234,567"},
        {"de", 1234, "1.234"},
        {"de", 1234567, "1.234.567"},
        {"fr", 1234567, "1\xC2\xA0" "234\xC2\xA0" "567"},
        {"es", 1234, "1234"},
        {"es", 12345, "12.345"},
        {"it", 1234, "1.234"},
        {"pt-BR", 1234, "1.234"},
        {"pl", 1234, "1234"},
        {"pl", 12345, "12\xC2\xA0" "345"},
        {"ru", 1234, "1\xC2\xA0" "234"},
        {"ja", 1234567, "1,234,567"},
        {"zh-CN", 1234, "1,234"},
        {"de", 0, "0"},
    };
    for (const NumberCase& row : cases) {
        Texts texts;
        texts.Choose(row.tag);
        ASSERT_EQ(texts.Chosen(), row.tag);
        EXPECT_EQ(texts.Number(row.value), row.shown) << row.tag << " " << row.value;
    }
}

TEST(Texts, ACountedPhraseTakesTheLanguagesForm) {
    Texts texts;
    EXPECT_EQ(texts.Count("status.unsaved", 1), "1 unsaved change");
    EXPECT_EQ(texts.Count("status.unsaved", 1234), "1,234 unsaved changes");
    EXPECT_EQ(texts.Count("status.saved", 2, {"Player.plr", "14:03"}),
              "Saved 2 keys to Player.plr at 14:03");
    texts.Choose("ru");
    // Russian: 1, 21 one; 2-4, 22 few; 5-20, 11-14 many.
    EXPECT_EQ(texts.Count("status.unsaved", 21), texts.Format("status.unsaved.one", {"21"}));
    EXPECT_EQ(texts.Count("status.unsaved", 3), texts.Format("status.unsaved.few", {"3"}));
    EXPECT_EQ(texts.Count("status.unsaved", 12), texts.Format("status.unsaved.many", {"12"}));
    EXPECT_NE(texts.Text("status.unsaved.few"), texts.Text("status.unsaved.many"));
}

struct PluralCase {
    velkin::lang::PluralRule rule;
    std::uint64_t count;
    const char* form;
};

TEST(Plural, EachRulePicksItsForm) {
    using R = velkin::lang::PluralRule;
    const PluralCase cases[] = {
        {R::kOneOther, 0, "other"},     {R::kOneOther, 1, "one"},       {R::kOneOther, 2, "other"},
        {R::kZeroOneOther, 0, "one"},   {R::kZeroOneOther, 1, "one"},   {R::kZeroOneOther, 2, "other"},
        {R::kEastSlavic, 1, "one"},     {R::kEastSlavic, 21, "one"},    {R::kEastSlavic, 11, "many"},
        {R::kEastSlavic, 2, "few"},     {R::kEastSlavic, 24, "few"},    {R::kEastSlavic, 12, "many"},
        {R::kEastSlavic, 5, "many"},    {R::kEastSlavic, 0, "many"},    {R::kEastSlavic, 111, "many"},
        {R::kPolish, 1, "one"},         {R::kPolish, 21, "many"},       {R::kPolish, 22, "few"},
        {R::kPolish, 14, "many"},       {R::kPolish, 0, "many"},        {R::kNone, 1, "other"},
    };
    for (const PluralCase& row : cases)
        EXPECT_EQ(velkin::lang::PluralForm(row.rule, row.count), row.form)
            << static_cast<int>(row.rule) << " " << row.count;
}

struct TimeCase {
    const char* tag;
    const char* stamp;
    const char* shown;
};

TEST(Texts, ABackupsTimeIsWrittenAsTheLanguageWritesDates) {
    const TimeCase cases[] = {
        {"en", "2026-12-31 01:51:16", "2026-12-31 01:51:16"},
        {"de", "2026-12-31 01:51:16", "31.12.2026 01:51:16"},
        {"fr", "2026-03-04 23:05:09", "04/03/2026 23:05:09"},
        {"es", "2026-03-04 23:05:09", "04/03/2026 23:05:09"},
        {"it", "2026-03-04 23:05:09", "04/03/2026 23:05:09"},
        {"pt-BR", "2026-03-04 23:05:09", "04/03/2026 23:05:09"},
        {"pl", "2026-03-04 23:05:09", "04.03.2026 23:05:09"},
        {"ru", "2026-03-04 23:05:09", "04.03.2026 23:05:09"},
        {"ja", "2026-03-04 23:05:09", "2026/03/04 23:05:09"},
        {"zh-CN", "2026-03-04 23:05:09", "2026/03/04 23:05:09"},
        // Anything else is shown as it is.
        {"de", "2026-12-31 01-51-16", "2026-12-31 01-51-16"},
        {"de", "2026-13-31 01:51:16", "2026-13-31 01:51:16"},
        {"de", "", ""},
    };
    for (const TimeCase& row : cases) {
        Texts texts;
        texts.Choose(row.tag);
        EXPECT_EQ(texts.Time(row.stamp), row.shown) << row.tag << " " << row.stamp;
    }
}

TEST(Format, EachPlaceholderTakesItsValueOnce) {
    using velkin::lang::Substitute;
    EXPECT_EQ(Substitute("{2} of {1}, {1}", {"a", "b"}), "b of a, a");
    EXPECT_EQ(Substitute("{1}", {"{2}", "x"}), "{2}");
    EXPECT_EQ(Substitute("{3} {} {x}", {"a"}), "{3} {} {x}");
    EXPECT_EQ(Substitute("no values", {}), "no values");
}

}  // namespace
