#pragma once
// Every allocation of a test program counted at its own operator new, for
// tests that bound the memory a call takes. Linking velkin_test_allocations
// replaces the program's operator new and delete: give such tests a program
// of their own.
#include <cstddef>

namespace testsupport {

// Starts measuring: the peak starts again from what is allocated now.
void StartPeak();
// The most bytes allocated at once since StartPeak, above what was
// allocated when it was called.
std::size_t PeakSinceStart();

}  // namespace testsupport
