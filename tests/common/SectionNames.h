#pragma once
// The twelve section names in player-file order, as tests expect them.
#include <string>
#include <vector>

inline const std::vector<std::string> kSectionNames = {
    "TRACK",
    "Driver",
    "Chat",
    "Driving Aids",
    "Mechanical Failures",
    "Race Conditions",
    "Sound Options",
    "Graphic Options",
    "Game Options",
    "Multiplayer Options",
    "Options",
    "Controls",
};
