#pragma once
// The programs running now, as the session asks about them: on Windows the
// system's process list (the editor's), in tests a fake.
#include <string>
#include <vector>

namespace velkin {

class RunningPrograms {
public:
    virtual ~RunningPrograms() = default;
    // The executable file names of the processes running now ("Game.exe").
    virtual std::vector<std::string> Names() = 0;
};

}  // namespace velkin
