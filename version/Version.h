#pragma once
// The one place the version is written: the About box and velkin-cli
// --version show it, and tools/package.sh names the release archive after it.
namespace velkin {

inline constexpr const char* kVersion = "v1.00.2";

}  // namespace velkin
