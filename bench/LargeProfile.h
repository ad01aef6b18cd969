#pragma once
// A large profile: the sample's keys, then 10,000 keys in one section the
// catalogue lacks ("Big Mod Pack") and as many more across other such
// sections, 20,000 keys in all; values of every kind a value suggests.
#include <fstream>
#include <sstream>
#include <string>

#include "SamplePath.h"

namespace {

constexpr int kKeys = 20000;
constexpr int kOneSection = 10000;

// Values of every kind a value suggests.
inline std::string ValueFor(int i) {
    switch (i % 5) {
        case 0:
            return std::to_string(i % 2);
        case 1:
            return std::to_string(i * 7);
        case 2:
            return std::to_string(i) + ".25";
        case 3:
            return "C:\\Mods\\Pack" + std::to_string(i) + "\\";
        default:
            return "\"text " + std::to_string(i) + "\" // note " + std::to_string(i);
    }
}

inline std::string LargeProfile() {
    std::ifstream in(SamplePath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    int keys = 816;  // the sample's key lines, one per catalogue key
    bytes += "\r\n[Big Mod Pack]\r\n";
    for (int i = 0; i < kOneSection; ++i, ++keys)
        bytes += "Setting " + std::to_string(i) + "=" + ValueFor(i) + "\r\n";
    for (int section = 0; keys < kKeys; ++section) {
        bytes += "\r\n[Mod " + std::to_string(section) + "]\r\n";
        for (int i = 0; i < 200 && keys < kKeys; ++i, ++keys)
            bytes += "Key " + std::to_string(i) + "=" + ValueFor(i) + "\r\n";
    }
    return bytes;
}

constexpr const char* kBigSection = "Big Mod Pack";

}  // namespace
