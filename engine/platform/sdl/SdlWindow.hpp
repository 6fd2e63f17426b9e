// SPDX-License-Identifier: GPL-3.0-or-later
// The windowed front end on SDL2: a window (full screen on phones, resizable on a desktop,
// F11 toggles full screen), one pointer stream, device keys and the app lifecycle, ticks at
// 24 a second on a fixed step, drawing and showing only the parts of the stage that changed,
// and no waking at all while the stage is still.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Lifecycle.hpp"
#include "engine/platform/Device.hpp"
#include "engine/scene/Stage.hpp"

namespace eng {

class SdlDevice : public Device {
public:
    void keepAwake() override;
    void openUrl(const std::string& url) override;
    void showBanner(const std::string&, int, int) override {}  // no advertising service on a desktop
    void hideBanner() override {}
    void quit() override { quitAsked = true; }
    bool quitAsked = false;
};

struct WindowHooks {
    std::function<void()> onClose;  // the window was closed: quit the game
    std::function<bool()> quitting;
    std::optional<bool> fullscreen;  // how the window starts; empty: full screen on phones only
    bool kiosk = false;   // the keyboard is grabbed (window-switching keys stay in the game)
    bool cursor = true;   // false: the system's pointer is never shown
    std::string title;          // of the window
    std::string messagePrefix;  // before every line said on standard error
    uint32_t backdrop = 0;      // round the stage when the window's shape is not the stage's
    // What the screen does not show may be let go (as memory is given back: a new screen's
    // first frame, every few seconds while it moves, at rest).
    std::function<void()> letGoUnshown;
    // When set in the environment, the moment of the first frame is said on standard error.
    std::string firstFrameVariable;
};

// Asks the window to come to the front; safe from any thread, once the window is open.
void requestRaise();

// Opens the window and runs until the game quits. Returns the exit status.
// Opens the display, running `meanwhile` on another thread as it opens (the game's loading:
// each takes tens of milliseconds); `meanwhile` has ended when this returns. False when there
// is no display to show the game on (said on standard error after `messagePrefix`), or when
// `meanwhile` says false (the display is closed again, and nothing said). `kiosk`: the keys
// that switch windows are kept.
bool openDisplay(bool kiosk, const std::string& messagePrefix, const std::function<bool()>& meanwhile);
// Opens the display first if it is not open yet.
int runWindow(Stage& stage, Lifecycle& lifecycle, const WindowHooks& hooks);

}  // namespace eng
