// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/Clip.hpp"

namespace eng {

double ease(Ease e, double t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::In: return t * t;
        case Ease::Out: return 1 - (1 - t) * (1 - t);
        // Both halves give 0.5 at t = 0.5, so the curve has no jump.
        case Ease::InOut: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        // Stays at the start even when t reaches 1.
        case Ease::Hold: return 0;
    }
    return t;
}

}  // namespace eng
