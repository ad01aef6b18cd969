#pragma once
// The system's own words for an error, for the reasons the program gives.
#include <string>

namespace velkin {

// An error as the system numbers it: GetLastError's on Windows, errno's elsewhere.
#ifdef _WIN32
using SystemErrorCode = unsigned long;
#else
using SystemErrorCode = int;
#endif

// The system's text for the error as UTF-8, without the full stop and line
// break it may end with, so that a sentence can go on after it; "system
// error <number>" when the system has no text for it.
std::string SystemMessage(SystemErrorCode code);

}  // namespace velkin
