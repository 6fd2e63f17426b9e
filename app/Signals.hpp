// SPDX-License-Identifier: GPL-3.0-or-later
// Signals that end the game end it as closing the window does: the settings not yet written
// are written, then the game quits. A broken pipe (a trace reader that went away) is one of them.
#pragma once

namespace vocales {

// Headless: hang-up, interrupt, quit, terminate and a broken pipe are noted, and wake a driver
// waiting for its next script line.
void noteEndingSignals();
bool endingSignalled();

// The window: SDL turns interrupt and terminate into its quit event; hang-up, quit and a
// broken pipe become terminate, so they go the same way.
void endingSignalsAsTerminate();

}  // namespace vocales
