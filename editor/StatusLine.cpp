/*
 * Builds the status text and the title afresh from the session on each Show, and writes a window's
 * text only when it differs, so frequent calls cause no needless repainting.
 */
#include "editor/StatusLine.h"

#include "lang/Texts.h"
#include "profile/PathText.h"
#include "winui/WideText.h"

namespace velkin {

void StatusLine::Attach(HWND window, HWND line, const EditorSession& session) {
    m_window = window;
    m_line = line;
    // Only the address is kept: the session must outlive the calls to Show.
    m_session = &session;
}

void StatusLine::Show() {
    if (!m_session)
        return;
    const std::string text = m_session->StatusLine();
    if (winui::WindowTextUtf8(m_line) != text)
        winui::SetWindowTextUtf8(m_line, text);
    // The save commands are disabled for a file that is no profile.
    const bool file = m_session->FileOpen();
    std::string title = lang::Text("main.caption");
    if (file)
        title += " - " + PathForMessage(m_session->FilePath().filename());
    if (file && !m_session->CanSave())
        title += " - " + EditorSession::NotAProfileText();
    if (winui::WindowTextUtf8(m_window) != title)
        winui::SetWindowTextUtf8(m_window, title);
}

}  // namespace velkin
