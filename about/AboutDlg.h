#pragma once
// The About box: version and credits over the star field, and links to the
// maker's web page and to a feedback mail.
#include <string>

#include "about/HyperLink.h"
#include "about/StarWarsCtrl.h"
#include "version/Version.h"
#include "winui/Dialog.h"

class CAboutDlg : public velkin::winui::Dialog {
public:
    CAboutDlg();

    static constexpr const char* kVersion = velkin::kVersion;
    static constexpr const char* kMakerName = "Torvex Software";
    static constexpr const char* kMakerAddress = "https://example.com/tvx";
    static constexpr const char* kFeedbackAddress = "tvx@example.org";

    // The credits, top to bottom.
    static std::string VersionLine();
    static std::string MailTarget();

    CStarWarsCtrl& Credits() { return m_credits; }
    CHyperLink& MakerLink() { return m_makerLink; }
    CHyperLink& MailLink() { return m_mailLink; }

protected:
    bool OnInitDialog() override;

private:
    void DoDataExchange();

    CStarWarsCtrl m_credits;
    CHyperLink m_makerLink;
    CHyperLink m_mailLink;
};
