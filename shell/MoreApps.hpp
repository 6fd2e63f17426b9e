// SPDX-License-Identifier: GPL-3.0-or-later
// The advertising banner, from launch to quit, and the more-apps overlay of the puzzle screen:
// links to the store pages of two sibling apps. The overlay's button hides the banner and its
// close button asks for it again; nothing else touches the banner. A store page opens only once
// a grown-up has passed the gate (unless the gate is turned off).
#pragma once
#include <string>
#include <vector>

namespace vocales {

class Main;

class MoreApps {
public:
    explicit MoreApps(Main& m) : m_(m) {}
    // Once, while Main is built: start the advertising service and ask for the banner.
    void startAds();
    // Part of the puzzle screen's set-up: the overlay closed, its four buttons wired.
    void setUp();
    // Shows or hides the overlay's four parts together; the banner is left alone. Nothing is
    // shown when the store links are not offered.
    void showOverlay(bool shown);
    // The names of the overlay and its button.
    static void declare(std::vector<std::string>& names);
    // Whether the store links are offered: both pages are set, and not in kiosk mode.
    bool offered() const;
    // The overlay stands open: what lies beside it waits until it is closed.
    bool open() const;

    void MasAppsBTFunction();
    void BTCERRARDESCARGAFunction();
    void onTouchBTAppHermana1();
    void onTouchBTAppHermana2();

private:
    void showBanner();
    void openStore(const char* which);
    Main& m_;
};

}  // namespace vocales
