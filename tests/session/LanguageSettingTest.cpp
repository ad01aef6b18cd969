// The language setting: Language= in the options section, read at start,
// stored as the Options dialog gave it, and left out of a file that never
// named one.
#include "SessionTestSupport.h"

TEST_F(SessionTest, TheLanguageIsReadAndStoredAsChosenAndKeptWhenOtherOptionsChange) {
    struct Case {
        const char* before;  // the options section's lines
        const char* read;
        // With nullopt the language stays as it was read, while an empty string is a choice of its
        // own: it turns Language=ja into Language= and keeps the line.
        std::optional<std::string> chosen;  // none: another option changed
        // The whole file, byte for byte, so the order counts: a line the section already has is
        // changed in its place, and missing ones follow after it. Language= is added at the end
        // for fr, but not in the first case, where no language was read or chosen.
        const char* after;
    };
    const Case cases[] = {
        {"Confirm Each Write=0\r\n", "", std::nullopt,
         "[QzEdit Options]\r\nConfirm Each Write=1\r\nOpen last edit file at startup=0\r\n"
         "Ask before discarding unsaved changes=1\r\n"},
        {"Language=de\r\n", "de", std::nullopt,
         "[QzEdit Options]\r\nLanguage=de\r\nOpen last edit file at startup=0\r\n"
         "Confirm Each Write=1\r\nAsk before discarding unsaved changes=1\r\n"},
        {"Language=de\r\n", "de", "pt-BR",
         "[QzEdit Options]\r\nLanguage=pt-BR\r\nOpen last edit file at startup=0\r\n"
         "Confirm Each Write=1\r\nAsk before discarding unsaved changes=1\r\n"},
        {"Language=ja\r\n", "ja", "",
         "[QzEdit Options]\r\nLanguage=\r\nOpen last edit file at startup=0\r\n"
         "Confirm Each Write=1\r\nAsk before discarding unsaved changes=1\r\n"},
        {"Confirm Each Write=0\r\n", "", "fr",
         "[QzEdit Options]\r\nConfirm Each Write=1\r\nOpen last edit file at startup=0\r\n"
         "Ask before discarding unsaved changes=1\r\nLanguage=fr\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.chosen.value_or("(kept)"));
        testsupport::WriteBytes(settings, std::string("[QzEdit Options]\r\n") + c.before);
        Start();
        EXPECT_EQ(session->Settings().language, c.read);
        velkin::EditorSettings chosen = session->Settings();
        // Set in every case, which is why each expected file holds Confirm Each Write=1, also
        // where the language is left alone.
        chosen.confirmEachWrite = true;
        if (c.chosen)
            chosen.language = *c.chosen;
        EXPECT_TRUE(session->OptionsChosen(chosen).Ok());
        EXPECT_EQ(session->Settings().language, c.chosen.value_or(c.read));
        EXPECT_EQ(testsupport::ReadBytes(settings), c.after);
        // The next case writes the settings file anew, and a session of its own must read it.
        session.reset();
    }
}
