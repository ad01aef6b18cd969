#pragma once
// The twelve section classes of the key catalogue, in the order the player
// file creates them. Each constructor declares every key of its section and
// reads them from the file; the tables live in one unit per class.
#include "profile/Section.h"

#define VELKIN_CATALOGUE_SECTION(Class)          \
    class Class : public CZr_Section {           \
    public:                                      \
        explicit Class(const char* filePath);    \
        ~Class() override;                       \
    };

VELKIN_CATALOGUE_SECTION(CZr_Track)
VELKIN_CATALOGUE_SECTION(CZr_Driver)
VELKIN_CATALOGUE_SECTION(CZr_Chat)
VELKIN_CATALOGUE_SECTION(CZr_DrivingAids)
VELKIN_CATALOGUE_SECTION(CZr_MechFail)
VELKIN_CATALOGUE_SECTION(CZr_RaceCond)
VELKIN_CATALOGUE_SECTION(CZr_Sound)
VELKIN_CATALOGUE_SECTION(CZr_Gfx)
VELKIN_CATALOGUE_SECTION(CZr_GameOpt)
VELKIN_CATALOGUE_SECTION(CZr_Multi)
VELKIN_CATALOGUE_SECTION(CZr_Options)
VELKIN_CATALOGUE_SECTION(CZr_Cont)

#undef VELKIN_CATALOGUE_SECTION
