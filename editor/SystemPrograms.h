#pragma once
// The processes running, as the system lists them (one snapshot per look).
#include <string>
#include <vector>

#include "session/RunningPrograms.h"

namespace velkin {

class SystemPrograms final : public velkin::RunningPrograms {
public:
    // The executable names, UTF-8.
    std::vector<std::string> Names() override;
};

}  // namespace velkin
