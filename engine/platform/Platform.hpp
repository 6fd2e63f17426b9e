// SPDX-License-Identifier: GPL-3.0-or-later
// What the game needs from the device, behind interfaces: the real ones for the window,
// recording or silent ones for the headless driver and the tests.
#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "engine/scene/Trace.hpp"

namespace eng {

// Device services other than sound and storage.
class Device {
public:
    virtual ~Device() = default;
    virtual void keepAwake() = 0;
    virtual void openUrl(const std::string& url) = 0;
    // The advertising service, set up once with its default options before the first banner.
    virtual void startAds() {}
    virtual void showBanner(const std::string& unitId, int w, int h) = 0;  // bottom centre
    virtual void hideBanner() = 0;
    virtual void quit() = 0;
};

// A device that does nothing but remember that it was asked to quit.
class NullDevice : public Device {
public:
    void keepAwake() override {}
    void openUrl(const std::string&) override {}
    void showBanner(const std::string&, int, int) override {}
    void hideBanner() override {}
    void quit() override { quitAsked = true; }
    bool quitAsked = false;
};

// The game's door to the device: every request is written to the trace, then passed on.
class Platform {
public:
    Platform(Trace& trace, Device& device) : trace_(trace), device_(device) {}
    void keepAwake() { trace_.line("keep-awake"); device_.keepAwake(); }
    void openUrl(const std::string& url) { trace_.line("open-url " + url); device_.openUrl(url); }
    void startAds() { device_.startAds(); }
    void showBanner(const std::string& id, int w, int h) {
        trace_.line("banner show " + id + " " + std::to_string(w) + "x" + std::to_string(h) + " bottom-center");
        device_.showBanner(id, w, h);
    }
    void hideBanner() { trace_.line("banner hide"); device_.hideBanner(); }
    void quit() {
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

// Uniform random fractions in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double fraction() = 0;
};

class SeededRandom : public Random {
public:
    explicit SeededRandom(uint64_t seed) : gen_(seed) {}
    double fraction() override { return double(gen_() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::mt19937_64 gen_;
};

}  // namespace eng
