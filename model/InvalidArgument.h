#pragma once
#include <stdexcept>

// Raised by the model for a section or key index outside its array, before
// anything changes. The dialog layer turns it into the user's error box.
namespace velkin {

class InvalidArgument : public std::invalid_argument {
public:
    explicit InvalidArgument(const char* what) : std::invalid_argument(what) {}
};

}  // namespace velkin
