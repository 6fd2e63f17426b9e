// SPDX-License-Identifier: GPL-3.0-or-later
// The memory game's cards and slots, level by level. A card's partner is the other card of its
// pair: pairs stand next to each other, so card i's partner is card i ^ 1.
#pragma once
#include <array>

#include "engine/scene/Geometry.hpp"
#include "shell/Sounds.hpp"

namespace vocales::memory {

struct Card {
    const char* name;   // the card clip
    const char* touch;  // its touch area, which moves with it
    Snd sound;          // heard when it is the first card of a pair
};

// Where a deal puts a card: its touch area's and its clip's positions.
struct Slot {
    eng::Point touch, card;
};

// The deal gives the s-th card of this order the slot at place s of a random order of slots.
inline constexpr std::array<Card, 10> kCards1{{
    {"TarjetaA1", "TarjetaA1BT", Snd::ASonido},
    {"TarjetaA2", "TarjetaA2BT", Snd::ASonido},
    {"TarjetaE1", "TarjetaE1BT", Snd::ESonido},
    {"TarjetaE2", "TarjetaE2BT", Snd::ESonido},
    {"TarjetaI1", "TarjetaI1BT", Snd::ISonido},
    {"TarjetaI2", "TarjetaI2BT", Snd::ISonido},
    {"TarjetaO1", "TarjetaO1BT", Snd::OSonido},
    {"TarjetaO2", "TarjetaO2BT", Snd::OSonido},
    {"TarjetaU1", "TarjetaU1BT", Snd::USonido},
    {"TarjetaU2", "TarjetaU2BT", Snd::USonido},
}};

inline constexpr std::array<Card, 18> kCards2{{
    {"TarjetaN2A1", "TarjetaN2A1BT", Snd::ASonido},
    {"TarjetaN2A2", "TarjetaN2A2BT", Snd::ASonido},
    {"TarjetaN2E1", "TarjetaN2E1BT", Snd::ESonido},
    {"TarjetaN2E2", "TarjetaN2E2BT", Snd::ESonido},
    {"TarjetaN2I1", "TarjetaN2I1BT", Snd::ISonido},
    {"TarjetaN2I2", "TarjetaN2I2BT", Snd::ISonido},
    {"TarjetaN2O1", "TarjetaN2O1BT", Snd::OSonido},
    {"TarjetaN2O2", "TarjetaN2O2BT", Snd::OSonido},
    {"TarjetaN2U1", "TarjetaN2U1BT", Snd::USonido},
    {"TarjetaN2U2", "TarjetaN2U2BT", Snd::USonido},
    {"TarjetaN2Avion1", "TarjetaN2Avion1BT", Snd::AvionSonido},
    {"TarjetaN2Avion2", "TarjetaN2Avion2BT", Snd::AvionSonido},
    {"TarjetaN2Estrella1", "TarjetaN2Estrella1BT", Snd::EstrellaSonido},
    {"TarjetaN2Estrella2", "TarjetaN2Estrella2BT", Snd::EstrellaSonido},
    {"TarjetaN2Isla1", "TarjetaN2Isla1BT", Snd::IslaSonido},
    {"TarjetaN2Isla2", "TarjetaN2Isla2BT", Snd::IslaSonido},
    {"TarjetaN2Uvas1", "TarjetaN2Uvas1BT", Snd::UvasSonido},
    {"TarjetaN2Uvas2", "TarjetaN2Uvas2BT", Snd::UvasSonido},
}};

// Two rows of five. Slot 9's card stands at 677, one left of slot 4's 678: unseen, and traces record it.
inline constexpr std::array<Slot, 10> kSlots1{{
    {{54, 92}, {120, 171}},
    {{193, 92}, {258, 171}},
    {{332, 92}, {396, 171}},
    {{471, 92}, {536, 171}},
    {{613, 92}, {678, 171}},
    {{54, 245}, {120, 324}},
    {{193, 245}, {258, 324}},
    {{332, 245}, {396, 324}},
    {{471, 245}, {536, 324}},
    {{613, 245}, {677, 324}},
}};

// Three rows of six; the numbers do not run in reading order (4 and 11 start the top row), and
// slot 4's card stands at 101 where the two below it have 103: unseen, and traces record them.
inline constexpr std::array<Slot, 18> kSlots2{{
    {{554, 49}, {600, 105}},
    {{256, 49}, {302, 105}},
    {{355, 49}, {400, 105}},
    {{453, 49}, {499, 105}},
    {{59, 49}, {101, 105}},
    {{59, 165}, {103, 222}},
    {{157, 165}, {204, 222}},
    {{256, 165}, {302, 222}},
    {{355, 165}, {400, 222}},
    {{453, 165}, {499, 222}},
    {{554, 165}, {600, 222}},
    {{157, 49}, {204, 105}},
    {{59, 285}, {103, 339}},
    {{157, 285}, {204, 339}},
    {{256, 285}, {302, 339}},
    {{355, 285}, {400, 339}},
    {{453, 285}, {499, 339}},
    {{554, 285}, {600, 339}},
}};

// The card clips' classes in the artwork, whose frame steps the game attaches.
inline constexpr const char* kCardClasses[] = {
    "TarjetaAMC",   "TarjetaEMC",   "TarjetaIMC",   "TarjetaOMC",       "TarjetaUMC",
    "TarjetaN2AMC", "TarjetaN2EMC", "TarjetaN2IMC", "TarjetaN2OMC",     "TarjetaN2UMC",
    "TarjetaN2AvionMC", "TarjetaN2EstrellaMC", "TarjetaN2IslaMC", "TarjetaN2UvasMC",
};

// A card's state is the frame it shows.
inline constexpr int kDown = 1;
inline constexpr int kTurnUp = 2;
inline constexpr int kUp = 6;
inline constexpr int kTurnDown = 7;
inline constexpr int kMatched = 45;
// The frame of the artwork's turning back that means face down again: the clip rests on 1.
inline constexpr int kDownAgain = 27;

}  // namespace vocales::memory
