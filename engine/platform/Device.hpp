// SPDX-License-Identifier: GPL-3.0-or-later
// What the game needs from the device other than sound and storage: the real device for the
// window, a silent one for the headless driver and the tests.
#pragma once
#include <string>

namespace eng {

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

}  // namespace eng
