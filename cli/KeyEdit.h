#pragma once
// One key for velkin-cli set to write: named as the user typed it (UTF-8),
// and its value.
#include <string>
#include <vector>

#include "model/KeyRef.h"

namespace velkin::cli {

struct KeyEdit {
    KeyRef key;  // by its names
    std::string value;
};

// The arguments SECTION KEY VALUE, once or more, as edits.
std::vector<KeyEdit> KeyEdits(const std::vector<std::string>& arguments);

}  // namespace velkin::cli
