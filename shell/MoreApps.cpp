// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoreApps.hpp"

#include <string>

#include "Main.hpp"

namespace vocales {

namespace {
// The overlay's parts, bottom to top.
constexpr const char* kParts[] = {"BGDESCARGAS", "BTAppHermana1", "BTAppHermana2", "BTCERRARDESCARGA"};
constexpr int kBannerW = 320, kBannerH = 50;
}  // namespace

void MoreApps::startAds() {
    m_.platform.startAds();
    showBanner();
}

void MoreApps::showBanner() { m_.platform.showBanner(m_.config.idBanner, kBannerW, kBannerH); }

bool MoreApps::offered() const {
    const Config& c = m_.config;
    return !c.urlAppHermana1.empty() && !c.urlAppHermana2.empty() && !c.family.kiosk;
}

void MoreApps::declare(std::vector<std::string>& n) {
    n.insert(n.end(), std::begin(kParts), std::end(kParts));
    n.push_back("MasAppsBT");
}

void MoreApps::setUp() {
    showOverlay(false);
    m_.get("MasAppsBT").visible = offered();
    // The open panel takes the presses on it, so no piece under it can be picked up through it.
    m_.onPress("BGDESCARGAS", "BGDESCARGASFunction", [] {});
    m_.onPress("MasAppsBT", "MasAppsBTFunction", [this] { MasAppsBTFunction(); });
    m_.onPress("BTCERRARDESCARGA", "BTCERRARDESCARGAFunction", [this] { BTCERRARDESCARGAFunction(); });
    m_.onPress("BTAppHermana1", "onTouchBTAppHermana1", [this] { onTouchBTAppHermana1(); });
    m_.onPress("BTAppHermana2", "onTouchBTAppHermana2", [this] { onTouchBTAppHermana2(); });
}

void MoreApps::showOverlay(bool shown) {
    if (shown && !offered()) return;
    for (const char* name : kParts) {
        eng::Node& part = m_.get(name);
        part.visible = shown;
        // Open, it stands above everything, the finished picture raised by the question included.
        if (shown) m_.traerAlFrente(part);
    }
}

bool MoreApps::open() const {
    const eng::Node* panel = m_.find("BGDESCARGAS");
    return panel && panel->shown();
}

void MoreApps::MasAppsBTFunction() {
    showOverlay(true);
    m_.platform.hideBanner();
}

void MoreApps::BTCERRARDESCARGAFunction() {
    showOverlay(false);
    showBanner();
}

void MoreApps::onTouchBTAppHermana1() { openStore(m_.config.urlAppHermana1.c_str()); }

void MoreApps::onTouchBTAppHermana2() { openStore(m_.config.urlAppHermana2.c_str()); }

// Only the two store pages fixed at build time are ever opened; whatever becomes of the
// request, the app quits straight after it.
void MoreApps::openStore(const char* url) {
    std::string page = url;
    auto open = [this, page] {
        m_.platform.openUrl(page);
        m_.quit();
    };
    // A child's tap must not take them out of the game: a grown-up passes the gate first.
    if (m_.config.family.adultGate) m_.gate.ask(open);
    else open();
}

}  // namespace vocales
