#pragma once
// What an editor session needs of the window it serves: the text typed for a
// key and not staged yet, and the user's answers. The session writes every
// text, in UTF-8 (a question may name any file); the window only shows it
// (tests answer with a fake). The typed text is the profile's 8-bit text.
#include <cstdint>
#include <optional>
#include <string>

#include "model/KeyRef.h"

namespace velkin {

// Text typed for a key of the open file.
struct TypedValue {
    KeyRef key;
    std::string text;
};

class SessionHost {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~SessionHost() = default;

    // The new-value field's typed text and the key shown, when the user
    // changed the field since a key was shown; nothing otherwise (nor with
    // no key chosen).
    virtual std::optional<TypedValue> Typed() const = 0;

    // A question with Yes, No and Cancel, captioned with the program's name.
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
    // A question with Yes and No, captioned with the program's name.
    virtual bool AskYesNo(const std::string& text) = 0;
    // The same with No the default: for a step the user should mean.
    virtual bool AskYesNoDefaultNo(const std::string& text) = 0;
    // The same with the question icon: an offer, not a warning.
    virtual bool AskYesNoQuestion(const std::string& text) = 0;
    // True while another modal window of the program is open: a question
    // that can wait (an offer after another program's change) waits then.
    virtual bool ModalOpen() const = 0;
    // Something the user must know (a failure); nothing is asked.
    virtual void Warn(const std::string& text) = 0;

    // The confirmations of the "Confirm Each Write" option, with the
    // captions of their own and no icon: Yes/No (true for Yes) and OK/Cancel
    // (true for OK).
    virtual bool ConfirmYesNo(const std::string& text, const std::string& caption) = 0;
    virtual bool ConfirmOkCancel(const std::string& text, const std::string& caption) = 0;
};

}  // namespace velkin
