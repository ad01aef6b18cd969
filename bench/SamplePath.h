#pragma once
// The sample profile of the source tree, as the benchmark's own system names
// it (VELKIN_SAMPLE is set by the build for every benchmark).
#include <string>

inline std::string SamplePath() {
#ifdef _WIN32
    return std::string("Z:") + VELKIN_SAMPLE;  // Wine's drive Z: is the Unix root
#else
    return VELKIN_SAMPLE;
#endif
}
