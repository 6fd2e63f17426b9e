// SPDX-License-Identifier: GPL-3.0-or-later
#include "TracingCheckpoints.hpp"

#include <algorithm>

namespace vocales {

// Queries the tracing flags: the touched flags of a set form one run in a shared list, and flag
// names are built from the checkpoint table.
bool TracingProgress::allTouched(size_t set) const {
    auto first = touched.begin() + kCheckpointOffsets[set];
    return std::all_of(first, first + kCheckpointSets[set].count, [](bool b) { return b; });
}

// The pointer leads into this object, so it is valid only while the object lives.
bool* TracingProgress::flag(std::string_view name) {
    for (size_t v = 0; v < kVowelApprovalFlags.size(); ++v)
        if (name == kVowelApprovalFlags[v]) return &vowelApproved[v];
    for (size_t i = 0; i < kCheckpointSets.size(); ++i) {
        const CheckpointSet& s = kCheckpointSets[i];
        if (name == approvedFlagName(s)) return &approved[i];
        // AMM3 is k = 3 of set 5, whose offset is 40: touched[42].
        for (int k = 1; k <= s.count; ++k)
            if (name == touchedFlagName(s, k)) return &touchedFlag(i, k);
    }
    return nullptr;
}

bool TracingProgress::anySet() const {
    auto set = [](bool b) { return b; };
    return std::any_of(touched.begin(), touched.end(), set) || std::any_of(approved.begin(), approved.end(), set) ||
           std::any_of(vowelApproved.begin(), vowelApproved.end(), set);
}

}  // namespace vocales
