// SPDX-License-Identifier: GPL-3.0-or-later
#include "Signals.hpp"

#include <signal.h>

#include <cstddef>

namespace vocales {

namespace {

volatile sig_atomic_t ended = 0;

void note(int) { ended = 1; }
void asTerminate(int) { ::raise(SIGTERM); }

// No restart: a read that waits for the next line returns, so the driver sees the signal.
template <size_t N>
void handle(const int (&sigs)[N], void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    for (int s : sigs) ::sigaction(s, &sa, nullptr);
}

}  // namespace

void noteEndingSignals() {
    const int sigs[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};
    handle(sigs, note);
}

bool endingSignalled() { return ended != 0; }

void endingSignalsAsTerminate() {
    const int sigs[] = {SIGHUP, SIGQUIT, SIGPIPE};
    handle(sigs, asTerminate);
}

}  // namespace vocales
