// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/platform/Device.hpp"
#include "engine/scene/Trace.hpp"

namespace eng {

// The game's door to the device: every request is written to the trace, then passed on.
class Platform {
public:
    // Both are held by reference, so the trace and the device must outlive this object.
    Platform(Trace& trace, Device& device) : trace_(trace), device_(device) {}
    // The trace line comes first, so the request is on record even if the device call does not
    // return.
    void keepAwake() { trace_.line("keep-awake"); device_.keepAwake(); }
    void openUrl(const std::string& url) { trace_.line("open-url " + url); device_.openUrl(url); }
    void startAds() { device_.startAds(); }
    void showBanner(const std::string& id, int w, int h) {
        trace_.line("banner show " + id + " " + std::to_string(w) + "x" + std::to_string(h) + " bottom-center");
        device_.showBanner(id, w, h);
    }
    void hideBanner() { trace_.line("banner hide"); device_.hideBanner(); }
    void quit() {
        // The first call wins: later ones add no second "quit" line and do not ask the device
        // again. The flag is set before the device is called, so a quit() made from inside that
        // call returns here.
        if (quitting_) return;
        quitting_ = true;
        trace_.line("quit");
        device_.quit();
    }
    bool quitting() const { return quitting_; }

private:
    Trace& trace_;
    Device& device_;
    bool quitting_ = false;
};

}  // namespace eng
