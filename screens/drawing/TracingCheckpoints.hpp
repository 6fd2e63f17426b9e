// SPDX-License-Identifier: GPL-3.0-or-later
// The tracing checkpoint sets: for each letter style and vowel, the style background that holds
// the set, the checkpoint clips (prefix + 1..count), the touched flags (flag prefix + 1..count),
// the approved flag (flag prefix + "APROBADA") and the instruction clip that approval hides.
// One table; the screen walks it, and the art script reads it to place the clips.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vocales {

struct CheckpointSet {
    int style;  // as stored in tipoletra: 1 joined-up lower, 2 print capitals, 3 print lower, 4 joined-up capitals
    const char* background;  // the child of FondosparaPractica
    int vowel;               // 0..4: a, e, i, o, u
    const char* checkpointPrefix;
    const char* flagPrefix;
    int count;
    const char* instruction;
};

// By style, then a, e, i, o, u: the order every test goes through them.
inline constexpr std::array<CheckpointSet, 20> kCheckpointSets{{
    {1, "FondoCartaMinus", 0, "PIACMI", "ACMIN", 9, "InstruccionAcartaMinus"},
    {1, "FondoCartaMinus", 1, "PIECMI", "ECMIN", 8, "InstruccionEcartaMinus"},
    {1, "FondoCartaMinus", 2, "PIICMI", "ICMIN", 6, "InstruccionIcartaMinus"},
    {1, "FondoCartaMinus", 3, "PIOCMI", "OCMIN", 7, "InstruccionOcartaMinus"},
    {1, "FondoCartaMinus", 4, "PIUCMI", "UCMIN", 10, "InstruccionUcartaMinus"},
    {2, "FondoMoldeMayus", 0, "PIAMM", "AMM", 12, "InstruccionAmoldeMayus"},
    {2, "FondoMoldeMayus", 1, "PIEMM", "EMM", 11, "InstruccionEmoldeMayus"},
    {2, "FondoMoldeMayus", 2, "PIIMM", "IMM", 5, "InstruccionImoldeMayus"},
    {2, "FondoMoldeMayus", 3, "PIOMM", "OMM", 10, "InstruccionOmoldeMayus"},
    {2, "FondoMoldeMayus", 4, "PIUMM", "UMM", 10, "InstruccionUmoldeMayus"},
    {3, "FondoMoldeMinus", 0, "PIAMMIN", "AMMIN", 11, "InstruccionAmoldeMinus"},
    {3, "FondoMoldeMinus", 1, "PIEMMIN", "EMMIN", 10, "InstruccionEmoldeMinus"},
    {3, "FondoMoldeMinus", 2, "PIIMMIN", "IMMIN", 5, "InstruccionImoldeMinus"},
    {3, "FondoMoldeMinus", 3, "PIOMMIN", "OMMIN", 9, "InstruccionOmoldeMinus"},
    {3, "FondoMoldeMinus", 4, "PIUMMIN", "UMMIN", 9, "InstruccionUmoldeMinus"},
    {4, "FondoCartaMayus", 0, "PIACMAYUS", "ACMAYUS", 9, "InstruccionACartaMayuscula"},
    {4, "FondoCartaMayus", 1, "PIECMAYUS", "ECMAYUS", 8, "InstruccionECartaMayuscula"},
    {4, "FondoCartaMayus", 2, "PIICMAYUS", "ICMAYUS", 11, "InstruccionICartaMayuscula"},
    {4, "FondoCartaMayus", 3, "PIOCMAYUS", "OCMAYUS", 9, "InstruccionOCartaMayuscula"},
    {4, "FondoCartaMayus", 4, "PIUCMAYUS", "UCMAYUS", 10, "InstruccionUCartaMayuscula"},
}};

// Where each set's touched flags start in the one list of all 179.
constexpr std::array<int, 21> checkpointOffsets() {
    std::array<int, 21> o{};
    for (size_t i = 0; i < kCheckpointSets.size(); ++i) o[i + 1] = o[i] + kCheckpointSets[i].count;
    return o;
}
inline constexpr std::array<int, 21> kCheckpointOffsets = checkpointOffsets();
inline constexpr int kCheckpointCount = kCheckpointOffsets[20];
static_assert(kCheckpointCount == 179);

// The vowels' approval flags, shared by the four styles.
inline constexpr std::array<const char*, 5> kVowelApprovalFlags{
    "ApracticaAprobar", "EpracticaAprobar", "IpracticaAprobar", "OpracticaAprobar", "UpracticaAprobar"};

// The progress flags of the screen, all false at first: one touched flag per checkpoint, one
// approved flag per set and one approval flag per vowel.
struct TracingProgress {
    std::array<bool, kCheckpointCount> touched{};
    std::array<bool, 20> approved{};
    std::array<bool, 5> vowelApproved{};  // ApracticaAprobar .. UpracticaAprobar

    bool& touchedFlag(size_t set, int k) { return touched[size_t(kCheckpointOffsets[set] + k - 1)]; }
    bool allTouched(size_t set) const;
    // A flag by its name ("AMM3", "AMMAPROBADA", "ApracticaAprobar"); null for no such flag.
    bool* flag(std::string_view name);
    bool anySet() const;
};

inline std::string checkpointName(const CheckpointSet& s, int k) { return s.checkpointPrefix + std::to_string(k); }
inline std::string touchedFlagName(const CheckpointSet& s, int k) { return s.flagPrefix + std::to_string(k); }
inline std::string approvedFlagName(const CheckpointSet& s) { return std::string(s.flagPrefix) + "APROBADA"; }

}  // namespace vocales
