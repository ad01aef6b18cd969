#include "about/AboutDlg.h"

#include <cstdio>
#include <stdexcept>

#include "about/resource.h"
#include "lang/Texts.h"
#include "winui/DialogTexts.h"

CAboutDlg::CAboutDlg() : velkin::winui::Dialog(IDD_ABOUTBOX, nullptr) {
    m_makerLink.SetTarget(kMakerAddress);
    m_mailLink.SetTarget(MailTarget());
}

std::string CAboutDlg::VersionLine() {
    return velkin::lang::Format("about.version", {kVersion});
}

std::string CAboutDlg::MailTarget() {
    // The subject goes into the address as it is, but for the bytes of a
    // letter beyond ASCII: those as %XX of their UTF-8, as mail programs read them.
    std::string target = std::string("mailto:") + kFeedbackAddress + "?Subject=";
    for (const char c : velkin::lang::Text("about.feedback-subject")) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            target += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            target += escaped;
        }
    }
    return target;
}

void CAboutDlg::DoDataExchange() {
    // The credits first: their stars and first frame come before the links.
    if (!m_credits.Attach(Item(IDC_CREDITS)) || !m_makerLink.Attach(Item(IDC_MAKER_LINK)) ||
        !m_mailLink.Attach(Item(IDC_MAIL_LINK))) {
        throw std::logic_error("About box: a control could not be attached");
    }
}

bool CAboutDlg::OnInitDialog() {
    static constexpr velkin::winui::ItemText kTexts[] = {
        {IDC_MAIL_LINK, "dlg.about.latest", 1},
        {IDC_MAIL_LINK, "dlg.about.mail"},
        {IDOK, "dlg.about.ok"},
    };
    // Before the links take their controls: each then fits itself to the
    // room made for its words.
    velkin::winui::ShowTexts(Handle(), "dlg.about.caption", kTexts);
    DoDataExchange();
    m_credits.SetStarStep(30);
    m_credits.SetScrollStep(1);
    m_credits.AddLine(VersionLine());
    m_credits.AddLine("");
    m_credits.AddLine(velkin::lang::Text("about.written"));
    m_credits.AddLine("");
    m_credits.AddLine(std::string(kMakerName) + " (" + kMakerAddress + ").");
    return true;
}
