#pragma once
// The Add Key dialog: a section (one of the file's, or a new name typed into
// the combo box), a key name and a value. OK stays disabled while the names
// or the value could not be stored, and a line in the dialog says why; the
// dialog only gathers the three texts, the session adds the key.
#include <functional>
#include <string>
#include <vector>

#include "winui/Dialog.h"

namespace velkin {

class AddKeyDialog : public winui::Dialog {
public:
    // Why the three texts cannot be stored; "" when they can.
    using Why = std::function<std::string(const std::string& section, const std::string& key,
                                          const std::string& value)>;

    AddKeyDialog(HWND parent, std::vector<std::string> sections, std::string section, Why why);

    // After OK: what was typed (UTF-8).
    const std::string& Section() const { return m_section; }
    const std::string& Key() const { return m_key; }
    const std::string& Value() const { return m_value; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    std::span<const winui::CommandEntry> Commands() const override;

private:
    void OnSectionPicked();
    void Check();
    // The three texts as they are now; `picked`: the combo's chosen item
    // rather than its edit, which a choice updates only after telling.
    void Read(bool picked);

    std::vector<std::string> m_sections;
    std::string m_section;
    std::string m_key;
    std::string m_value;
    Why m_why;
};

}  // namespace velkin
