#pragma once
// Shared by the session tests: a host that answers from a script and records
// what the session asked and told, and a fixture with a scratch folder, a
// copy of the editor tests' small profile, a settings path and a fixed clock.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "session/EditorSession.h"

class FakeHost final : public velkin::SessionHost {
public:
    struct Shown {
        std::string kind;  // "YesNoCancel", "YesNo", "YesNoDefaultNo", "YesNoQuestion", "Warn", "ConfirmYesNo",
                           // "ConfirmOkCancel"
        std::string text;
        std::string caption;  // the confirmations' own; "" for the others
    };

    std::optional<velkin::TypedValue> typed;
    std::deque<Answer> threeWay;  // answers to AskYesNoCancel, in order
    std::deque<bool> twoWay;      // answers to every other question, in order
    std::vector<Shown> shown;

    std::optional<velkin::TypedValue> Typed() const override { return typed; }
    Answer AskYesNoCancel(const std::string& text) override {
        shown.push_back({"YesNoCancel", text, ""});
        if (threeWay.empty()) {
            ADD_FAILURE() << "unscripted question: " << text;
            return Answer::Cancel;
        }
        const Answer answer = threeWay.front();
        threeWay.pop_front();
        return answer;
    }
    bool AskYesNo(const std::string& text) override { return TwoWay("YesNo", text, ""); }
    bool AskYesNoDefaultNo(const std::string& text) override {
        return TwoWay("YesNoDefaultNo", text, "");
    }
    bool AskYesNoQuestion(const std::string& text) override {
        return TwoWay("YesNoQuestion", text, "");
    }
    bool modalOpen = false;
    bool ModalOpen() const override { return modalOpen; }
    void Warn(const std::string& text) override { shown.push_back({"Warn", text, ""}); }
    bool ConfirmYesNo(const std::string& text, const std::string& caption) override {
        return TwoWay("ConfirmYesNo", text, caption);
    }
    bool ConfirmOkCancel(const std::string& text, const std::string& caption) override {
        return TwoWay("ConfirmOkCancel", text, caption);
    }

private:
    bool TwoWay(const char* kind, const std::string& text, const std::string& caption) {
        shown.push_back({kind, text, caption});
        if (twoWay.empty()) {
            ADD_FAILURE() << "unscripted question: " << text;
            return false;
        }
        const bool answer = twoWay.front();
        twoWay.pop_front();
        return answer;
    }
};

class SessionTest : public ::testing::Test {
protected:
    testsupport::ScratchFolder scratch{"velkin-session"};
    std::string settings = Path("QzEditor.qzd");
    std::string plr = CopyProfile("test.plr");
    std::string original = testsupport::ReadBytes(plr);
    FakeHost host;
    velkin::LocalTime now{2026, 12, 1, 9, 5, 7};
    // The steady clock the status line's words last by.
    std::chrono::steady_clock::time_point ticks{std::chrono::hours(1)};
    std::string localAppData;  // none unless a test gives one before Start
    velkin::BackupStore::StopAt stopWritesAt;  // none unless a test gives one before Start
    std::unique_ptr<velkin::EditorSession> session;

    std::string Path(const std::string& name) const { return (scratch / name).string(); }

    std::string CopyProfile(const std::string& name) const {
        const std::string path = Path(name);
        testsupport::WriteBytes(
            path, testsupport::ReadBytes(testsupport::SourcePath("tests/editor/data/fixture.plr")));
        return path;
    }

    velkin::EditorSession& Start() {
        session = std::make_unique<velkin::EditorSession>(
            velkin::EditorSession::Setup{settings, [this] { return localAppData; },
                                         [this] { return now; }, [this] { return ticks; },
                                         stopWritesAt},
            host);
        return *session;
    }

    velkin::EditorSession& StartWithFile() {
        Start();
        EXPECT_TRUE(session->Open(plr).opened);
        return *session;
    }

    // The catalogue address of a key, by its section's name and its own.
    std::pair<std::int32_t, std::int32_t> Address(const std::string& section,
                                                  const std::string& key) const {
        CZr_PlrFile& file = session->File();
        std::int32_t s = 0;
        for (const char* name = file.FirstSectionName(); name; name = file.NextSectionName(), ++s) {
            if (section != name)
                continue;
            const std::int32_t highest = file.HighestKeyIndex(s);
            const char* keyName = file.FirstKeyName(s);
            for (std::int32_t k = 0; k <= highest; ++k, keyName = file.NextKeyName(s)) {
                if (keyName && key == keyName)
                    return {s, k};
            }
        }
        ADD_FAILURE() << "no key [" << section << "] " << key;
        return {-1, -1};
    }

    void Stage(const std::string& section, const std::string& key, const std::string& value) {
        const auto [s, k] = Address(section, key);
        session->Stage({s, k}, value);
    }

    // What the user has typed for a key and not staged.
    void Type(const std::string& section, const std::string& key, const std::string& text) {
        const auto [s, k] = Address(section, key);
        host.typed = velkin::TypedValue{{s, k}, text};
    }

    // The value part of the first line "key=..." of the file, or "<absent>".
    static std::string LineValue(const std::string& path, const std::string& key) {
        const std::string text = testsupport::ReadBytes(path);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find_first_of("\r\n", at);
            const std::string line =
                text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        return "<absent>";
    }
    // The key's value as the editor shows it (quotes and comment aside), and
    // its text on the line as it stands.
    std::string FileValue(const std::string& key) const {
        const std::string text = LineValue(plr, key);
        return text == "<absent>" ? text : velkin::ShownValue(text).value_or("<absent>");
    }
    std::string FileLine(const std::string& key) const { return LineValue(plr, key); }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const FakeHost::Shown& shown : host.shown)
            kinds.push_back(shown.kind);
        return kinds;
    }
};
