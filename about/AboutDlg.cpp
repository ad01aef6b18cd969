#include "about/AboutDlg.h"

#include <cstdio>
#include <stdexcept>

#include "about/resource.h"

CAboutDlg::CAboutDlg() : velkin::winui::Dialog(IDD_ABOUTBOX, nullptr) {
    m_makerLink.SetTarget(kMakerAddress);
    m_mailLink.SetTarget(MailTarget());
}

std::string CAboutDlg::VersionLine() {
    char line[512];
    std::snprintf(line, sizeof line, "TVX - Torvex Editor Version %s", kVersion);
    return line;
}

std::string CAboutDlg::MailTarget() {
    return std::string("mailto:") + kFeedbackAddress + "?Subject=Feedback on TVX";
}

void CAboutDlg::DoDataExchange() {
    // The credits first: their stars and first frame come before the links.
    if (!m_credits.Attach(Item(IDC_CREDITS)) || !m_makerLink.Attach(Item(IDC_MAKER_LINK)) ||
        !m_mailLink.Attach(Item(IDC_MAIL_LINK))) {
        throw std::logic_error("About box: a control could not be attached");
    }
}

bool CAboutDlg::OnInitDialog() {
    DoDataExchange();
    m_credits.SetStarStep(30);
    m_credits.SetScrollStep(1);
    m_credits.AddLine(VersionLine());
    m_credits.AddLine("");
    m_credits.AddLine("Written by Torvex Software, 2024-2026");
    m_credits.AddLine("");
    m_credits.AddLine(std::string(kMakerName) + " (" + kMakerAddress + ").");
    return true;
}
