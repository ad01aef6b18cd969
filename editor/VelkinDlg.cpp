// The main editor dialog: start-up with its session, the command table, the
// window's own messages, and the end.
#include "editor/VelkinDlg.h"

#include <shlobj.h>

#include <vector>

#include "about/AboutDlg.h"
#include "editor/OptionsDlg.h"
#include "editor/resource.h"
#include "editor/MainWindowTexts.h"
#include "lang/Texts.h"
#include "session/Settings.h"
#include "winui/SystemLibrary.h"

namespace {

// How often the open file's stamp is looked at: another program's change
// shows within about a second, for the cost of one metadata query.
constexpr UINT_PTR kFileWatchTimer = CVelkinDlg::kWatchTimer;
constexpr UINT kFileWatchPeriodMs = 500;

std::filesystem::path CurrentDirectory() {
    // Sized to the path: a fixed buffer would leave a long path unread.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD got = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    return got < buffer.size() ? std::filesystem::path(std::wstring(buffer.data(), got))
                               : std::filesystem::path();
}

// %LOCALAPPDATA%, or the shell's local application data folder; empty when
// there is neither. Wide: a user's name may hold any character.
std::filesystem::path LocalAppData() {
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(L"LOCALAPPDATA", path.data(), static_cast<DWORD>(path.size()));
    if (length > 0 && length < path.size())
        return std::filesystem::path(std::wstring(path.data(), length));
    // The shell is loaded on first use only: no start of the program pays for it.
    const auto folderPath = velkin::winui::SystemFunction<decltype(SHGetFolderPathW)>(
        "shell32.dll", "SHGetFolderPathW");
    wchar_t shell[MAX_PATH] = {};
    if (folderPath &&
        SUCCEEDED(folderPath(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, shell)))
        return std::filesystem::path(shell);
    return {};
}

// A pane's handler in the command table: the row reaches the part that owns
// the control.
CVelkinDlg& Self(velkin::winui::Dialog& dialog) {
    return static_cast<CVelkinDlg&>(dialog);
}

void ShowAbout() {
    CAboutDlg about;
    about.DoModal();
}

velkin::LocalTime LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

CVelkinDlg::CVelkinDlg(HWND parent, velkin::PathPicker& picker, velkin::ShellActions& shell)
    : Dialog(IDD_VELKIN_DIALOG, parent),
      m_answers([this] { return Handle(); }, [this] { return m_editor.TypedValueNow(); }),
      m_picker(picker),
      m_shell(shell),
      m_icon(LoadIconA(Instance(), MAKEINTRESOURCEA(IDR_MAINFRAME))) {
    // Users expect Ctrl+S to save: the table is translated while the dialog runs.
    UseAccelerators(IDR_ACCELERATORS);
}

CVelkinDlg::~CVelkinDlg() {
    Destroy();
}

std::span<const velkin::winui::CommandEntry> CVelkinDlg::Commands() const {
    using velkin::winui::Call;
    using velkin::winui::kAnyCode;
    using D = CVelkinDlg;
    static constexpr velkin::winui::CommandEntry kCommands[] = {
        {IDC_SECTION_LIST, LBN_SELCHANGE,
         +[](velkin::winui::Dialog& d) { Self(d).m_lists.OnSectionSelChange(); }},
        {IDC_KEY_LIST, LBN_SELCHANGE, +[](velkin::winui::Dialog& d) { Self(d).m_lists.OnKeySelChange(); }},
        {IDC_NEW_VALUE, EN_KILLFOCUS, +[](velkin::winui::Dialog& d) { Self(d).m_editor.OnKillFocus(); }},
        {IDC_NEW_VALUE, EN_CHANGE, +[](velkin::winui::Dialog& d) { Self(d).m_editor.OnChange(); }},
        {IDC_SAVE_CURRENT_KEY, BN_CLICKED, +[](velkin::winui::Dialog& d) { Self(d).m_editor.OnSaveKey(); }},
        {IDC_REVERT, BN_CLICKED, +[](velkin::winui::Dialog& d) { Self(d).m_editor.OnRevert(); }},
        {IDC_SAVE_ALL, BN_CLICKED, &Call<D, &D::OnSaveAllModified>},
        {IDC_OPEN_PLR, BN_CLICKED, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OnOpen(); }},
        {IDC_BROWSE, BN_CLICKED, +[](velkin::winui::Dialog& d) { Self(d).m_editor.OnBrowse(); }},
        {ID_FILE_OPEN_PLR, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OnOpen(); }},
        {ID_FILE_SAVE_PLR, kAnyCode, &Call<D, &D::OnSaveAllModified>},
        {ID_FILE_EXIT, kAnyCode,
         +[](velkin::winui::Dialog& d) {
             if (Self(d).QueryKeepOrDiscard())
                 PostMessageA(d.Handle(), WM_QUIT, 0, 0);
         }},
        {ID_OPTIONS, kAnyCode,
         +[](velkin::winui::Dialog& d) {
             D& self = Self(d);
             COptionsDlg options(d.Handle(), self.m_session->Settings());
             const bool chosen = options.DoModal() == IDOK;
             self.m_answers.Tell(self.m_session->OptionsChosen(
                 chosen ? std::optional(options.Chosen()) : std::nullopt));
             // A language chosen shows at once, in the whole window.
             if (self.m_language.Choose(self.m_session->Settings().language))
                 self.Reword();
         }},
        {ID_HELP_ABOUT, kAnyCode, +[](velkin::winui::Dialog&) { ShowAbout(); }},
        {ID_ACCEL_OPEN, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OnOpen(); }},
        {ID_ACCEL_SAVE, kAnyCode, &Call<D, &D::OnSaveAllModified>},
        {ID_FILE_RESTORE_BACKUP, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_safety.OnRestoreBackup(); }},
        {ID_FILE_REVIEW_CHANGES, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_safety.OnReviewChanges(); }},
        {ID_FILE_IMPORT, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_import.Run(); }},
        {IDC_SEARCH, CBN_EDITCHANGE, +[](velkin::winui::Dialog& d) { Self(d).m_search.OnEditChange(); }},
        {IDC_SEARCH, CBN_SELENDOK, +[](velkin::winui::Dialog& d) { Self(d).m_search.OnChosen(); }},
        {IDC_SEARCH, velkin::SearchField::kChooseCode,
         +[](velkin::winui::Dialog& d) { Self(d).m_search.OnEnter(); }},
        {ID_ACCEL_FIND, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_search.Focus(); }},
        {IDC_KEY_LIST, LBN_DBLCLK, +[](velkin::winui::Dialog& d) { Self(d).m_editor.OnEditValue(); }},
        {ID_EDIT_VALUE, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_editor.OnEditValue(); }},
        {ID_EDIT_TOGGLE, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_editor.OnToggle(); }},
        {ID_EDIT_BROWSE, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_editor.OnEditBrowse(); }},
        {ID_EDIT_UNDO, kAnyCode,
         +[](velkin::winui::Dialog& d) {
             if (Self(d).m_session->FileOpen() && Self(d).m_session->Undo())
                 Self(d).ShowUndone();
         }},
        {ID_EDIT_REDO, kAnyCode,
         +[](velkin::winui::Dialog& d) {
             if (Self(d).m_session->FileOpen() && Self(d).m_session->Redo())
                 Self(d).ShowUndone();
         }},
        {ID_EDIT_ADD_KEY, kAnyCode, &Call<D, &D::OnAddKey>},
        {ID_EDIT_REMOVE_KEY, kAnyCode, &Call<D, &D::OnRemoveKey>},
        {ID_STEP_UP, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_editor.Step(1); }},
        {ID_STEP_DOWN, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_editor.Step(-1); }},
        {ID_STEP_PAGE_UP, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_editor.Step(10); }},
        {ID_STEP_PAGE_DOWN, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_editor.Step(-10); }},
        {ID_FILE_RECENT_FIRST + 0, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OpenRecent(0); }},
        {ID_FILE_RECENT_FIRST + 1, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OpenRecent(1); }},
        {ID_FILE_RECENT_FIRST + 2, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OpenRecent(2); }},
        {ID_FILE_RECENT_FIRST + 3, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OpenRecent(3); }},
        {ID_FILE_RECENT_FIRST + 4, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OpenRecent(4); }},
        {ID_FILE_RECENT_FIRST + 5, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OpenRecent(5); }},
        {ID_FILE_RECENT_FIRST + 6, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OpenRecent(6); }},
        {ID_FILE_RECENT_FIRST + 7, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_opening.OpenRecent(7); }},
        {ID_PRESET_SAVE, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_presets.OnSave(); }},
        {ID_PRESET_MANAGE, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_presets.OnManage(); }},
        {ID_PRESET_MORE, kAnyCode, +[](velkin::winui::Dialog& d) { Self(d).m_presets.OnManage(); }},
    };
    static_assert(ID_FILE_RECENT_FIRST + velkin::kMaxRecentFiles - 1 == ID_FILE_RECENT_LAST);
    // Then one row per item the Presets menu may list.
    static const std::vector<velkin::winui::CommandEntry> kAll = [] {
        std::vector<velkin::winui::CommandEntry> all(std::begin(kCommands), std::end(kCommands));
        [&all]<std::size_t... N>(std::index_sequence<N...>) {
            (all.push_back({ID_PRESET_FIRST + static_cast<int>(N), kAnyCode,
                            +[](velkin::winui::Dialog& d) { Self(d).m_presets.ApplyItem(N); }}),
             ...);
        }
        (std::make_index_sequence<velkin::PresetsMenu::kItems>());
        return all;
    }();
    return kAll;
}

bool CVelkinDlg::OnInitDialog() {
    // The designed places first, before anything moves.
    m_placement.Start(Handle(), {[this] { m_lists.UpdateValueColumn(); },
                                 [this](HFONT font) { m_lists.SetFont(font); }});

    // The About item's words are set with the window's others.
    if (HMENU systemMenu = GetSystemMenu(Handle(), FALSE)) {
        AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, "");
    }
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    // The caption's icon drawn from its own image, not shrunk from the big one.
    m_smallIcon = static_cast<HICON>(LoadImageA(Instance(), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                                IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));


    // The settings path is fixed now: the file dialogs move the current directory later.
    velkin::SessionHost& host = m_answers;
    m_session = std::make_unique<velkin::EditorSession>(
        velkin::EditorSession::Setup{
            velkin::SettingsPathIn(CurrentDirectory()), &LocalAppData, &LocalNow, m_ticks, {}},
        host);
    m_view = std::make_unique<velkin::SessionView>(*m_session);
    // Every word the window shows from here on is in the language chosen.
    const std::string faults =
        m_language.Start(m_session->SettingsPath(), m_session->Settings().language);
    if (!faults.empty())
        m_answers.Warn(velkin::lang::Format("msg.lang.bad-lines", {faults}));
    velkin::WordMainWindow(Handle(), true);
    m_placement.FitToTexts();
    ConnectParts();
    m_session->WatchPrograms(&m_programs);
    SetTimer(Handle(), kFileWatchTimer, kFileWatchPeriodMs, nullptr);
    ShowFile();
    m_opening.ShowRecentFiles();

    // A file named on the command line comes instead of the last one.
    if (!m_startFile.empty()) {
        OpenFile(m_startFile);
    } else {
        // The last file is opened as any file is: one that cannot be is said
        // and forgotten, and no file is open.
        const velkin::EditorSession::Reopened reopened = m_session->ReopenLast();
        if (!reopened.problem.empty())
            m_opening.TellCannotOpen(reopened.problem);
        ShowFile();
        m_answers.Tell(reopened.settings);
    }
    m_placement.Place(m_session->Settings().window);
    return true;
}

void CVelkinDlg::ConnectParts() {
    // Each part with the session and the calls it makes on its neighbours.
    m_status.Attach(Handle(), Item(IDC_STATUS), *m_session);
    m_editor.Attach(*this, *m_session, *m_view,
                    {[this] { return m_lists.Shown(); }, [this] { return m_lists.Selected(); },
                     [this] {
                         UpdateEditMenu();
                         UpdateCommands();
                     },
                     [this] {
                         m_lists.UpdateMarks();
                         UpdateStatus();
                     },
                     [this](const std::string& text) { m_answers.Warn(text); }});
    m_lists.Attach(Handle(), Item(IDC_SECTION_LIST), Item(IDC_KEY_LIST), m_placement.Font(),
                   *m_view,
                   {[this] { m_editor.Clear(); }, [this] { m_editor.Show(); },
                    [this] { return m_editor.Typed(); },
                    [this](const std::string& text) { m_editor.Retype(text); },
                    [this](int command) {
                        const velkin::KeyRef shown = m_lists.Shown();
                        return command != ID_EDIT_TOGGLE ||
                               (m_editor.KeyShown() && m_session->Toggles(shown));
                    },
                    [this](int command) { SendMessageA(Handle(), WM_COMMAND, command, 0); }});
    m_presets.Attach(Handle(), *m_session, *m_view,
                     {[this] { m_editor.StagePending(); }, [this] { return m_lists.SelectedSection(); },
                      [this] {
                          if (m_lists.Selected())
                              m_editor.Show();
                          m_lists.UpdateMarks();
                          UpdateStatus();
                      }});
    const auto staged = [this] {
        if (m_lists.Selected())
            m_editor.Show();
        m_lists.UpdateMarks();
        UpdateStatus();
    };
    m_safety.Attach(Handle(), *m_session,
                    {[this] { m_editor.StagePending(); }, [this] { m_editor.Forget(); }, staged,
                     [this] {
                         m_lists.KeepInStep(true);
                         ShowValues();
                     },
                     [this] { ShowValues(); }, [this] { UpdateStatus(); }});
    m_import.Attach(Handle(), *m_session, {[this] { m_editor.StagePending(); }, staged});
    m_opening.Attach(Handle(), *m_session, {[this] { ShowFile(); }, [this] { ShowValues(); }});
    m_search.Attach(Item(IDC_SEARCH), *m_view, [this](velkin::KeyRef key) {
        // What a click on the section and then on the key would do; the
        // value is what the user came for.
        m_lists.Choose(key);
        SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_editor.Field()), TRUE);
    });
}

INT_PTR CVelkinDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
        case WM_TIMER:
            if (wParam != kFileWatchTimer)
                break;
            handled = true;
            m_safety.CheckFile();
            // The words on work just done last a few seconds.
            UpdateStatus();
            return TRUE;
        case WM_ACTIVATE:
            // Back in the window: the game may have written meanwhile. The
            // dialog's own handling (the focus) still follows.
            if (LOWORD(wParam) != WA_INACTIVE)
                m_safety.CheckFile();
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item || !m_lists.OnDrawItem(*item))
                break;
            handled = true;
            return TRUE;
        }
        case WM_NOTIFY:
            if (lParam && m_lists.OnNotify(*reinterpret_cast<const NMHDR*>(lParam))) {
                handled = true;
                return TRUE;
            }
            break;
        case WM_SIZE:
            m_placement.OnSize();
            break;
        case WM_GETMINMAXINFO:
            handled = true;
            m_placement.OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
            return TRUE;
        case WM_DPICHANGED:
            handled = true;
            m_placement.OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return TRUE;
        case WM_INITMENUPOPUP:
            UpdateEditMenu();
            m_presets.Update(reinterpret_cast<HMENU>(wParam));
            break;
        case WM_QUERYENDSESSION:
            // Windows is ending: the same question as any other way out.
            handled = true;
            SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, QueryKeepOrDiscard() ? TRUE : FALSE);
            return TRUE;
        case WM_DROPFILES:
            handled = true;
            m_opening.OnDrop(reinterpret_cast<HDROP>(wParam));
            return TRUE;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
                handled = true;
                ShowAbout();
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

void CVelkinDlg::OnOK() {
    // Enter in the new-value field saves that key instead of pressing Close;
    // a click on Close, or Enter anywhere else, ends the dialog.
    if (GetFocus() == m_editor.Field()) {
        m_editor.OnSaveKey();
        return;
    }
    if (QueryKeepOrDiscard())
        EndDialog(IDOK);
}

void CVelkinDlg::OnCancel() {
    if (QueryKeepOrDiscard())
        EndDialog(IDCANCEL);
}

bool CVelkinDlg::QueryKeepOrDiscard() {
    const bool goOn = m_session->QueryKeepOrDiscard();
    // A save the answer made shows, also when it failed and the window stays.
    ShowValues();
    return goOn;
}

void CVelkinDlg::OnDestroy() {
    // Every end of the dialog: the file goes, nothing written; whatever ended
    // the run asked first when there was something to ask.
    KillTimer(Handle(), kFileWatchTimer);
    // Stored only when the user moved, sized, maximised or restored it.
    if (const std::optional<velkin::WindowPlace> moved = m_placement.Moved(); moved && m_session)
        m_answers.Tell(m_session->WindowPlaced(*moved));
    if (m_session)
        m_session->Close();
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
    m_smallIcon = nullptr;
    m_editor.Detach();
    m_lists.Detach();
}
