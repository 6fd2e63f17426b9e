// SPDX-License-Identifier: GPL-3.0-or-later
// A lookup that fails while the game runs: a name the code uses is not where the layout puts
// it. Every name is checked before the first frame, so this is a fault of the engine, not of
// the child's play: the handler that met it is said once on standard error and skipped, and
// the game goes on.
#pragma once
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {

struct LookupFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Says `what` on standard error, the first time only.
inline void reportFaultOnce(const std::string& what) {
    static std::set<std::string> said;
    if (said.insert(what).second) std::fprintf(stderr, "vocales: engine fault: %s\n", what.c_str());
}

// Runs a handler; a LookupFault skips the rest of it.
template <class F, class... Args>
void runHandler(const std::string& handler, F& fn, Args&&... args) {
    try {
        fn(std::forward<Args>(args)...);
    } catch (const LookupFault& e) {
        reportFaultOnce(std::string(e.what()) + " (handler " + handler + " skipped)");
    }
}

}  // namespace eng
