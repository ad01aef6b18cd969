/*
 * Runs the language library's check on one file and prints its faults in the order returned, one
 * per line.
 */
#include "cli/LangCheck.h"

#include "cli/Commands.h"
#include "lang/Check.h"

namespace velkin::cli {

int LangCheck(const std::filesystem::path& file, std::ostream& err) {
    const std::vector<lang::Fault> faults = lang::CheckFile(file);
    for (const lang::Fault& fault : faults)
        err << fault.Text() << '\n';
    return faults.empty() ? kExitOk : kExitUsage;
}

}  // namespace velkin::cli
