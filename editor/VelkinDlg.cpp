// The main editor dialog: start-up, loading and closing a file, browsing
// sections and keys, and the window's own messages.
#include "editor/VelkinDlg.h"

#include <cstdio>
#include <vector>

#include "editor/Backups.h"     // the safety net's members, complete for the destructor
#include "editor/MarkedList.h"  // (VelkinDlgSafety.cpp)
#include "editor/Settings.h"
#include "editor/resource.h"
#include "model/KeyEntry.h"
#include "profile/ProfileAccess.h"

namespace {

std::string CurrentDirectory() {
    // Sized to the path: a fixed buffer would leave a long path unread.
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    std::vector<char> buffer(needed + 1);
    const DWORD got = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    return got < buffer.size() ? std::string(buffer.data(), got) : std::string();
}

template <class... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

bool IsPathType(KeyType type) {
    return type == KeyType::FilePath || type == KeyType::DirectoryPath;
}

// What the valid-values field says for each type; a type outside the seven
// says nothing.
std::string ValidValuesText(const CZr_KeyEntry& entry) {
    switch (entry.m_type) {
        case KeyType::Boolean:
            return "True / False value.  0= false, 1 = true";
        case KeyType::WholeNumber:
            return Format("Valid range is %d to %d", entry.m_range.intMin, entry.m_range.intMax);
        case KeyType::TextString:
            return "Text string";
        case KeyType::FilePath:
            return "Path and Filename (ie: C:\\directory\\filename.ext)";
        case KeyType::DecimalNumber:
            return Format("Valid range is %f to %f, %d decimal places", entry.m_range.dblMin,
                          entry.m_range.dblMax, entry.m_range.decimals);
        case KeyType::FixedValueInteger:
            return "Fixed value integers";
        case KeyType::DirectoryPath:
            return "Directory path (ie: C:\\directory1\\directory2)";
    }
    return "";
}

}  // namespace

CVelkinDlg::CVelkinDlg(HWND parent, IPathPicker& picker)
    : Dialog(IDD_VELKIN_DIALOG, parent),
      m_icon(LoadIconA(Instance(), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      m_picker(picker) {
    // Users expect Ctrl+S to save: the table is translated while the dialog runs.
    UseAccelerators(IDR_ACCELERATORS);
}

CVelkinDlg::~CVelkinDlg() {
    Destroy();
}

std::span<const winui::CommandEntry> CVelkinDlg::Commands() const {
    using winui::Call;
    using winui::kAnyCode;
    using D = CVelkinDlg;
    static constexpr winui::CommandEntry kCommands[] = {
        {IDC_SECTION_LIST, LBN_SELCHANGE, &Call<D, &D::OnSectionSelChange>},
        {IDC_KEY_LIST, LBN_SELCHANGE, &Call<D, &D::OnKeySelChange>},
        {IDC_KEY_LIST, LBN_DBLCLK, &Call<D, &D::OnKeyDblClk>},
        {IDC_NEW_VALUE, EN_KILLFOCUS, &Call<D, &D::OnNewValueKillFocus>},
        {IDC_SAVE_CURRENT_KEY, BN_CLICKED, &Call<D, &D::OnSaveCurrentKey>},
        {IDC_REVERT, BN_CLICKED, &Call<D, &D::OnRevert>},
        {IDC_SAVE_ALL, BN_CLICKED, &Call<D, &D::OnSaveAllModified>},
        {IDC_OPEN_PLR, BN_CLICKED, &Call<D, &D::OnOpenPlrFile>},
        {IDC_BROWSE, BN_CLICKED, &Call<D, &D::OnBrowseForPath>},
        {ID_FILE_OPEN_PLR, kAnyCode, &Call<D, &D::OnOpenPlrFile>},
        {ID_FILE_SAVE_PLR, kAnyCode, &Call<D, &D::OnSaveAllModified>},
        {ID_FILE_EXIT, kAnyCode, &Call<D, &D::OnExit>},
        {ID_OPTIONS, kAnyCode, &Call<D, &D::OnOptions>},
        {ID_HELP_ABOUT, kAnyCode, &Call<D, &D::OnAbout>},
        {ID_ACCEL_OPEN, kAnyCode, &Call<D, &D::OnOpenPlrFile>},
        {ID_ACCEL_SAVE, kAnyCode, &Call<D, &D::OnSaveAllModified>},
        // The safety net (VelkinDlgSafety.cpp).
        {ID_FILE_RESTORE_BACKUP, kAnyCode, &Call<D, &D::OnRestoreBackup>},
        {ID_FILE_REVIEW_CHANGES, kAnyCode, &Call<D, &D::OnReviewChanges>},
        {IDC_NEW_VALUE, EN_CHANGE, &Call<D, &D::OnNewValueChange>},
        // Import from another profile (VelkinDlgImport.cpp).
        {ID_FILE_IMPORT, kAnyCode, &Call<D, &D::OnImport>},
        // Search field and recent files (VelkinDlgSearch.cpp, VelkinDlgOpen.cpp).
        {IDC_SEARCH, CBN_EDITCHANGE, &Call<D, &D::OnSearchEditChange>},
        {IDC_SEARCH, CBN_SELENDOK, &Call<D, &D::OnSearchChosen>},
        {IDC_SEARCH, CSearchField::kChooseCode, &Call<D, &D::OnSearchEnter>},
        {ID_ACCEL_FIND, kAnyCode, &Call<D, &D::OnFind>},
        {ID_FILE_RECENT_FIRST + 0, kAnyCode, &Call<D, &D::OnRecentFile<0>>},
        {ID_FILE_RECENT_FIRST + 1, kAnyCode, &Call<D, &D::OnRecentFile<1>>},
        {ID_FILE_RECENT_FIRST + 2, kAnyCode, &Call<D, &D::OnRecentFile<2>>},
        {ID_FILE_RECENT_FIRST + 3, kAnyCode, &Call<D, &D::OnRecentFile<3>>},
        {ID_FILE_RECENT_FIRST + 4, kAnyCode, &Call<D, &D::OnRecentFile<4>>},
        {ID_FILE_RECENT_FIRST + 5, kAnyCode, &Call<D, &D::OnRecentFile<5>>},
        {ID_FILE_RECENT_FIRST + 6, kAnyCode, &Call<D, &D::OnRecentFile<6>>},
        {ID_FILE_RECENT_FIRST + 7, kAnyCode, &Call<D, &D::OnRecentFile<7>>},
    };
    static_assert(ID_FILE_RECENT_FIRST + kMaxRecentFiles - 1 == ID_FILE_RECENT_LAST);
    return kCommands;
}

bool CVelkinDlg::OnInitDialog() {
    m_sectionList = Item(IDC_SECTION_LIST);
    m_keyList = Item(IDC_KEY_LIST);
    m_keyNameText = Item(IDC_KEY_NAME);
    m_newValueEdit = Item(IDC_NEW_VALUE);
    m_keyInfoEdit = Item(IDC_KEY_INFO);
    m_storedValueText = Item(IDC_STORED_VALUE);
    m_keyTypeText = Item(IDC_KEY_TYPE);
    m_browseButton = Item(IDC_BROWSE);
    m_validValuesEdit = Item(IDC_VALID_VALUES);
    m_validityText = Item(IDC_VALIDITY);
    m_search.Attach(Item(IDC_SEARCH));

    if (HMENU systemMenu = GetSystemMenu(Handle(), FALSE)) {
        char about[256] = {};
        LoadStringA(Instance(), IDS_ABOUTBOX, about, sizeof about);
        if (about[0] != '\0') {
            AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, about);
        }
    }

    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    // The caption's icon drawn from its own image, not shrunk from the big one.
    m_smallIcon = static_cast<HICON>(LoadImageA(Instance(), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                                IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));

    m_fileOpen = false;
    // Fixed now: the file dialogs move the current directory later.
    m_settingsPath = SettingsPathIn(CurrentDirectory());
    const EditorSettings settings = EditorSettings::Load(m_settingsPath);
    m_confirmEachWrite = settings.confirmEachWrite;
    InitSafetyNet(settings.askBeforeDiscarding);
    ClosePlrFile();
    m_openLastAtStartup = settings.openLastAtStartup;
    m_recentFiles = settings.recentFiles;
    ShowRecentFiles();

    // A file named on the command line comes instead of the last one.
    if (!m_startFile.empty())
        OpenFile(m_startFile);
    else if (m_openLastAtStartup && !settings.lastFile.empty())
        LoadPlrFile(settings.lastFile.c_str());
    return true;
}

void CVelkinDlg::ReadSettings() {
    const EditorSettings settings = EditorSettings::Load(m_settingsPath);
    m_openLastAtStartup = settings.openLastAtStartup;
    m_confirmEachWrite = settings.confirmEachWrite;
    m_askBeforeDiscarding = settings.askBeforeDiscarding;
    if (m_fileOpen)
        m_plrFile->SetConfirmEachWrite(m_confirmEachWrite);
}

void CVelkinDlg::LoadPlrFile(const char* path) {
    m_plrFile = std::make_unique<CZr_PlrFile>(path);
    m_plrFile->SetConfirmEachWrite(m_confirmEachWrite);
    for (const char* name = m_plrFile->FirstSectionName(); name;
         name = m_plrFile->NextSectionName()) {
        SendMessageA(m_sectionList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    m_sectionIndex = 0;
    m_keyIndex = 0;
    m_fileOpen = true;
    m_search.Enable(true);
    OnFileLoaded();
}

void CVelkinDlg::ClosePlrFile() {
    ClearSearch();
    m_search.Enable(false);
    ClearLists();
    ClearKeyFields();
    m_sectionIndex = 0;
    m_keyIndex = 0;
    // Staged values go with the file: whoever closes it asked first
    // (QueryKeepOrDiscard) when the user wants to be asked.
    if (m_fileOpen)
        m_plrFile.reset();
    m_fileOpen = false;
    OnFileClosed();
}

void CVelkinDlg::ClearLists() {
    SendMessageA(m_sectionList, LB_RESETCONTENT, 0, 0);
    SendMessageA(m_keyList, LB_RESETCONTENT, 0, 0);
}

void CVelkinDlg::ClearKeyFields() {
    SetWindowTextA(m_keyNameText, "");
    SetWindowTextA(m_newValueEdit, "");
    SetWindowTextA(m_storedValueText, "");
    SetWindowTextA(m_keyTypeText, "");
    SetWindowTextA(m_keyInfoEdit, "");
    m_keyShown = false;
    SetWindowTextA(m_validityText, "");
}

void CVelkinDlg::ShowCurrentKey() {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    m_keyShown = m_fileOpen && m_plrFile->GetEntryCopy(m_sectionIndex, m_keyIndex, entry);

    SetWindowTextA(m_keyNameText, entry.m_name.c_str());
    ShowFileSide(entry);
    // The value in memory: the staged one, if any. Replacing the text clears
    // the field's modified flag.
    SetWindowTextA(m_newValueEdit, entry.m_value.c_str());
    const char* typeName = KeyTypeName(entry.m_type);
    SetWindowTextA(m_keyTypeText, typeName ? typeName : "");

    ShowWindow(m_browseButton, SW_HIDE);
    if (IsPathType(entry.m_type))
        ShowWindow(m_browseButton, SW_SHOW);
    SetWindowTextA(m_validValuesEdit, ValidValuesText(entry).c_str());
}

void CVelkinDlg::ShowFileSide(const CZr_KeyEntry& entry) {
    // "Key Value from file" shows the file's value, never a staged one or one
    // whose write failed.
    if (entry.m_type == KeyType::Boolean) {
        SetWindowTextA(m_storedValueText, entry.m_fileValue == "1" ? "True" : "False");
    } else {
        SetWindowTextA(m_storedValueText, entry.m_fileValue.c_str());
    }
    SetWindowTextA(m_keyInfoEdit, entry.m_comment.c_str());
}

void CVelkinDlg::OnSectionSelChange() {
    const std::int32_t section = Selection(m_sectionList);
    if (section < 0)
        return;
    ClearKeyFields();
    m_sectionIndex = section;
    const std::int32_t highest = m_plrFile->HighestKeyIndex(section);
    SendMessageA(m_keyList, LB_RESETCONTENT, 0, 0);
    // Every name comes in the same buffer: append each before fetching the next.
    const char* name = m_plrFile->FirstKeyName(section);
    SendMessageA(m_keyList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    for (std::int32_t i = 0; i < highest; ++i) {
        name = m_plrFile->NextKeyName(section);
        SendMessageA(m_keyList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    }
    UpdateMarks();
}

void CVelkinDlg::OnKeySelChange() {
    const std::int32_t key = Selection(m_keyList);
    if (key < 0)
        return;
    m_keyIndex = key;
    ShowCurrentKey();
}

void CVelkinDlg::OnKeyDblClk() {
    // The first click of the two has shown the key already.
}

std::int32_t CVelkinDlg::Selection(HWND list) const {
    const LRESULT selection = SendMessageA(list, LB_GETCURSEL, 0, 0);
    return selection < 0 ? -1 : static_cast<std::int32_t>(selection);
}

INT_PTR CVelkinDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (const INT_PTR result = OnSafetyMessage(message, wParam, lParam, handled); handled)
        return result;
    switch (message) {
        case WM_DROPFILES:
            handled = true;
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return TRUE;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
                handled = true;
                OnAbout();
                return TRUE;
            }
            break;
        case WM_PAINT:
            if (IsIconic(Handle())) {
                handled = true;
                OnPaint();
                return TRUE;
            }
            break;
        case WM_QUERYDRAGICON:
            handled = true;
            return reinterpret_cast<INT_PTR>(m_icon);
        default:
            break;
    }
    return FALSE;
}

void CVelkinDlg::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    SendMessageA(Handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(Handle(), &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_icon);
    EndPaint(Handle(), &paint);
}

void CVelkinDlg::OnDestroy() {
    // Every end of the dialog: the file goes, nothing written; whatever ended
    // the run asked first when there was something to ask.
    ClosePlrFile();
    WinHelpA(Handle(), nullptr, HELP_QUIT, 0);
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
    m_smallIcon = nullptr;
}
