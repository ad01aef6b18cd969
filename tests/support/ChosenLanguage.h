#pragma once
// A language chosen for the texts of the whole process while a test runs,
// English again after it: the programs of the cross build run every test in
// one process, and the tests after this one compare English texts.
#include <string_view>

#include "lang/Texts.h"

namespace testsupport {

class ChosenLanguage {
public:
    explicit ChosenLanguage(std::string_view tag) { velkin::lang::Current().Choose(tag); }
    ~ChosenLanguage() { velkin::lang::Current().Choose("en"); }
    ChosenLanguage(const ChosenLanguage&) = delete;
    ChosenLanguage& operator=(const ChosenLanguage&) = delete;
};

}  // namespace testsupport
