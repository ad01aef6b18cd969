#pragma once
// Helpers for driving the real dialogs inside the test program: a temporary
// working folder per test, scripted message boxes and pickers, and a driver
// that works the main dialog by control ID and message.
#include <windows.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Pump.h"
#include "TestFiles.h"
#include "editor/PathPicker.h"
#include "editor/VelkinDlg.h"
#include "winui/MessageBox.h"

namespace guitest {

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// Replaces the line "key=..." of the file by "key=value", as another program
// would; the line must be there.
void SetLine(const std::string& path, const std::string& key, const std::string& value);
// The value part of the first line "name=..." in the file, or nothing.
std::optional<std::string> LineValue(const std::string& path, const std::string& name);
// The test data folder as a Windows path.
std::string DataPath(const std::string& name);

// A fresh folder that is the current directory while the test runs.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "\\" + name; }
    // Copies the test profile into the folder; returns its path.
    std::string CopyFixture(const std::string& name = "test.plr") const;

private:
    testsupport::ScratchFolder m_scratch{"velkin-editor"};
    std::string m_path;
    std::string m_previous;
};

// Answers every box with a script and remembers what was shown. A box with no
// answer left gets IDOK when it only has OK, otherwise fails the test.
class ScriptedBoxes {
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    void Answer(int button, int times = 1);
    std::vector<velkin::winui::MessageBoxRequest> shown;
    std::deque<int> answers;

private:
    velkin::winui::MessageBoxHandler m_previous;
};

// Answers the pickers from a script and remembers each call.
class ScriptedPicker final : public velkin::PathPicker {
public:
    struct Call {
        bool folder;
        HWND owner;
        std::string filterOrTitle;
        DWORD flags;
    };
    std::optional<std::filesystem::path> PickFile(HWND owner, const std::string& filter,
                                                  DWORD flags) override;
    std::optional<std::filesystem::path> PickFolder(const std::string& title) override;

    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<Call> calls;

private:
    std::optional<std::filesystem::path> Next();
};

// Works a main dialog by control ID and message.
class Driver {
public:
    explicit Driver(CVelkinDlg& dialog) : m_dialog(dialog) {}
    HWND Hwnd() const { return m_dialog.Handle(); }
    HWND Item(int id) const { return m_dialog.Item(id); }
    std::string Text(int id) const { return m_dialog.ItemText(id); }
    bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }

    // Focus as a click or Tab would move it (WM_NEXTDLGCTL).
    void Focus(int id);
    // Focus the new-value field (its text selected) and type over it.
    void Type(const std::string& text);
    bool NewValueModified() const;
    void Click(int id);
    void Tab();
    void Command(int id);
    // A selection as a click makes it: the list takes the focus first.
    void SelectSection(const std::string& name);
    void SelectKey(const std::string& name);
    void SelectIndex(int listId, int index);
    int Count(int listId) const;
    int Selection(int listId) const;
    std::vector<std::string> Items(int listId) const;

    // The search field: its edit, typing into it (after Ctrl+F's focus), a
    // key pressed in it, the items of its list and whether the list is open.
    HWND SearchEdit() const;
    void TypeSearch(const std::string& text);
    void SearchKey(WPARAM key);
    std::vector<std::string> SearchItems() const;
    bool SearchDropped() const;
    bool Focused(int id) const;

private:
    CVelkinDlg& m_dialog;
};

// A key pressed where the modal loop would translate it: through the
// program's accelerator table, with Ctrl and Shift held as asked. True when
// the table had a command for it.
bool PressAccelerator(HWND dialog, HWND target, WPARAM key, bool ctrl = false, bool shift = false);

// The text of a menu item of the window's menu, and whether it is enabled.
std::string MenuItemText(HWND window, UINT id);
bool MenuItemEnabled(HWND window, UINT id);

// Processes pending messages until pred holds or the deadline passes.
using testsupport::PumpUntil;

// Runs dialog.DoModal() and, from inside its loop, the script. A watchdog
// ends the run if the script leaves it open past the deadline.
INT_PTR RunModal(velkin::winui::Dialog& dialog, const std::function<void()>& script,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Runs step from a timer, so after the enclosing loop has handled the
// messages posted so far (timers come only when the queue is empty).
void Later(std::function<void()> step);

// A real window of this thread: a visible top-level dialog that is not
// `except`, for which accept holds.
HWND FindThreadDialog(const std::function<bool(HWND)>& accept, HWND except = nullptr);
std::string WindowText(HWND hwnd);

// Answers, from a timer, the next real window for which accept holds, by
// running answer on it; polls every 20 ms until the deadline. Returns at once.
class RealWindowAnswer {
public:
    RealWindowAnswer(std::function<bool(HWND)> accept, std::function<void(HWND)> answer,
                     std::chrono::milliseconds timeout = std::chrono::seconds(15));
    ~RealWindowAnswer();
    bool Answered() const { return m_answered; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    std::function<bool(HWND)> m_accept;
    std::function<void(HWND)> m_answer;
    std::chrono::steady_clock::time_point m_deadline;
    UINT_PTR m_timer = 0;
    bool m_answered = false;
};

// Review Changes as a user works it, opened from the main window: its list
// read, the row `pick` chooses (nothing for none) selected as a click selects
// it and Revert Selected pressed, the list read again, and the dialog closed.
struct ReviewSeen {
    bool answered = false;
    std::vector<std::string> before;
    std::vector<std::string> after;
};
ReviewSeen ReviewAndRevert(Driver& ui,
                           const std::function<std::optional<int>(const std::vector<std::string>&)>& pick);

// Collects the text of every real message box answered with a button.
HWND FindMessageBox(const std::string& caption);
std::string MessageBoxText(HWND box);

// Drops a quit message that an ended modal run posted again.
void DrainQuit();

// An owner-drawn list's row as the dialog draws it: drawn into a bitmap
// through the dialog's own WM_DRAWITEM, then the pixels between columns
// fromX and toX counted: ink (any colour but the row's paper) and warning
// ink (reddish, the colour of a value that does not fit).
struct RowInk {
    int any = 0;
    int warning = 0;
};
RowInk DrawRowInk(HWND dialog, HWND list, int index, int fromX, int toX = 1 << 30);

}  // namespace guitest
