// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlWindow.hpp"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/draw/Damage.hpp"
#include "engine/draw/Render.hpp"
#include "engine/platform/sdl/SdlPointer.hpp"
#include "engine/platform/sdl/SdlPresent.hpp"
#include "engine/platform/sdl/SdlWindowInput.hpp"

namespace eng {

void SdlDevice::keepAwake() { SDL_DisableScreenSaver(); }

namespace {
// A second start's request to come to the front, posted from another thread.
std::atomic<Uint32> raiseEvent{0};
}  // namespace

void requestRaise() {
    if (Uint32 type = raiseEvent.load()) {
        SDL_Event ev{};
        ev.type = type;
        SDL_PushEvent(&ev);
    }
}

void SdlDevice::openUrl(const std::string& url) { SDL_OpenURL(url.c_str()); }

namespace {

constexpr double kTick = 1.0 / 24.0;

struct View {
    double k = 1, ox = 0, oy = 0, pxPerPoint = 1;
    Point toStage(int wx, int wy) const {
        return {(wx * pxPerPoint - ox) / k, (wy * pxPerPoint - oy) / k};
    }
};

// Memory freed in bulk (what loading used, a screen's rasters) goes back to the system rather
// than waiting in the allocator's free lists.
void giveBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// For bench/window-bench: the moment the first frame is shown, on the monotonic clock.
void announceFirstFrame(const std::string& variable) {
    if (variable.empty() || !std::getenv(variable.c_str())) return;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "vocales-bench first-frame %lld\n", static_cast<long long>(ns));
}

bool isPhone() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    return true;
#else
    return false;
#endif
}

}  // namespace

namespace {
// One run of the window. Each turn: the events as they come, the ticks that are due on a fixed
// step, a frame whenever something may have changed, and a sleep (with no timeout while the
// stage is still).
class WindowLoop {
public:
    WindowLoop(SDL_Window* win, Presenter& out, Stage& stage, Lifecycle& lifecycle, const WindowHooks& hooks)
        : win_(win), out_(out), stage_(stage), lifecycle_(lifecycle), hooks_(hooks),
          stageW_(stage.width()), stageH_(stage.height()), freq_(SDL_GetPerformanceFrequency()),
          pointer_({[this](Point p, Uint32 t) { return onPress(p, t); }, [this](Point p) { motion_.note(p); },
                    [this](Point p, Uint32 t) { onRelease(p, t); }},
                   [this](double x, double y) { return view_.toStage(int(std::lround(x)), int(std::lround(y))); },
                   [this](Point p) { return onStage(p); }, hooks.cursor) {}
    int run();

private:
    enum class Drawn { Done, NoPixels, Failed };
    void handle(const SDL_Event& ev);
    void onWindow(const SDL_WindowEvent& ev);
    void onKey(const SDL_KeyboardEvent& ev);
    bool onPress(Point p, Uint32 timestamp);
    void onRelease(Point p, Uint32 timestamp);
    void dueTicks();
    Drawn draw();
    void sleep();
    void elapse();
    void giveBackNow();
    // Making a renderer may hide and show the window again; that is not the child leaving.
    static void settle() {
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
    }
    bool onStage(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < stageW_ && p.y < stageH_; }

    SDL_Window* win_;
    Presenter& out_;
    Stage& stage_;
    Lifecycle& lifecycle_;
    const WindowHooks& hooks_;
    const double stageW_, stageH_;
    const Uint64 freq_;
    Renderer renderer_;
    Damage damage_;
    View view_;
    TapGuard taps_;
    HeldKeys held_;
    Motion motion_;
    bool hidden_ = false;
    bool announced_ = false;
    SdlPointer pointer_;
    bool cursorShown_ = true;
    int winW_ = 0, winH_ = 0;  // the window's size in its own units, for fingers
    bool changed_ = true;
    size_t cached_ = 0;  // the renderer's rasters after the last frame
    // Freed memory goes back to the system when rasters are let go, when the screen comes to
    // rest, and every two seconds while it plays: a screen change frees megabytes that the
    // allocator would otherwise keep, and giving them back takes under a millisecond.
    Uint64 lastGiveBack_ = 0;
    bool drewSinceGiveBack_ = false;
    Uint64 last_ = 0;
    double pending_ = 0;
};

int WindowLoop::run() {
    cursorShown_ = hooks_.cursor;
    SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
    SDL_GetWindowSize(win_, &winW_, &winH_);
    if (out_.takeSwitched()) settle();
    lifecycle_.activate();  // the window is in front from the start
    last_ = SDL_GetPerformanceCounter();
    while (!hooks_.quitting()) {
        SDL_Event ev;
        while (!hooks_.quitting() && SDL_PollEvent(&ev)) handle(ev);
        if (hooks_.quitting()) break;
        dueTicks();
        if (hooks_.quitting()) break;
        if ((changed_ || out_.stale()) && !hidden_) {
            Drawn d = draw();
            if (d == Drawn::Failed) {
                std::fprintf(stderr, "%scannot draw: %s\n", hooks_.messagePrefix.c_str(), SDL_GetError());
                return 1;
            }
            if (d == Drawn::NoPixels) {
                changed_ = true;  // no pixels yet (a window of no size): look again soon
                SDL_WaitEventTimeout(nullptr, 20);
                continue;
            }
        }
        sleep();
    }
    return 0;
}

void WindowLoop::handle(const SDL_Event& ev) {
    // Moves wait for the next tick; anything else comes after the moves before it.
    if (ev.type != SDL_MOUSEMOTION && ev.type != SDL_FINGERMOTION) {
        motion_.apply(stage_);
        changed_ = true;
    }
    switch (ev.type) {
        case SDL_QUIT: hooks_.onClose(); break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: lifecycle_.deactivate(); break;
        case SDL_APP_DIDENTERFOREGROUND: lifecycle_.activate(); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: out_.invalidate(); break;
        case SDL_WINDOWEVENT: onWindow(ev.window); break;
        case SDL_KEYDOWN: onKey(ev.key); break;
        case SDL_KEYUP: held_.up(ev.key); break;
        default:
            if (ev.type == raiseEvent.load() && ev.type != 0) {
                SDL_RestoreWindow(win_);
                SDL_RaiseWindow(win_);
            } else if (pointer_.handle(ev, winW_, winH_) && pointer_.cursorShown() != cursorShown_) {
                cursorShown_ = pointer_.cursorShown();
                SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
            }
            break;
    }
}

void WindowLoop::onWindow(const SDL_WindowEvent& ev) {
    switch (ev.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            lifecycle_.deactivate();
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            lifecycle_.activate();
            hidden_ = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED: hidden_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: held_.focusGained(ev.timestamp); break;
        default: break;
    }
    // Shown again, uncovered or of another size: show it whole once more. The pointer coming
    // and going, or the focus, changes nothing on screen.
    switch (ev.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: out_.invalidate(); break;
        default: break;
    }
}

void WindowLoop::onKey(const SDL_KeyboardEvent& ev) {
    if (!held_.fresh(ev)) return;
    bool full = (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN) != 0;
    switch (keyAction(ev.keysym.sym, full, isPhone())) {
        case KeyAction::ToggleFullscreen:
        case KeyAction::LeaveFullscreen:
            if (hooks_.kiosk) break;  // a kiosk stays full screen
            SDL_SetWindowFullscreen(win_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
        case KeyAction::Back: lifecycle_.key(DeviceKey::Back); break;
        case KeyAction::Home: lifecycle_.key(DeviceKey::Home); break;
        case KeyAction::Other: lifecycle_.key(DeviceKey::Other); break;
        case KeyAction::None: break;
    }
}

// The bars beside the stage show the scene but take no presses; a press too soon after one
// that changed the screen is the second half of a double tap, and is dropped with its release.
bool WindowLoop::onPress(Point p, Uint32 timestamp) {
    if (!taps_.admits(timestamp)) return false;
    ScreenMark before(stage_, p);
    stage_.press(p);
    if (before.changed(stage_)) taps_.changed(timestamp);
    return true;
}

void WindowLoop::onRelease(Point p, Uint32 timestamp) {
    ScreenMark before(stage_, p);
    stage_.release(p);
    if (before.changed(stage_)) taps_.changed(timestamp);
}

void WindowLoop::elapse() {
    Uint64 now = SDL_GetPerformanceCounter();
    pending_ += double(now - last_) / double(freq_);
    last_ = now;
}

void WindowLoop::dueTicks() {
    elapse();
    if (pending_ > 5 * kTick) pending_ = 5 * kTick;  // after a stall, do not race to catch up
    while (pending_ >= kTick && !hooks_.quitting()) {
        motion_.apply(stage_);
        stage_.tick();
        pending_ -= kTick;
        changed_ = true;
    }
}

void WindowLoop::giveBackNow() {
    if (hooks_.letGoUnshown) hooks_.letGoUnshown();
    giveBack();
    lastGiveBack_ = SDL_GetPerformanceCounter();
    drewSinceGiveBack_ = false;
}

WindowLoop::Drawn WindowLoop::draw() {
    auto target = out_.begin();
    if (!target) return out_.failed() ? Drawn::Failed : Drawn::NoPixels;
    changed_ = false;
    if (out_.takeSwitched()) settle();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win_, &ww, &wh);
    winW_ = ww;
    winH_ = wh;
    view_.k = std::min(target->w / stageW_, target->h / stageH_);
    view_.ox = std::round((target->w - stageW_ * view_.k) / 2);
    view_.oy = std::round((target->h - stageH_ * view_.k) / 2);
    view_.pxPerPoint = ww > 0 ? double(target->w) / ww : 1;
    if (target->fresh) damage_.reset();
    auto rects = toPixels(damage_.update(stage_.root()), view_.k, view_.ox, view_.oy, target->w, target->h, stageW_,
                          stageH_);
    if (rects.empty()) {
        if (renderer_.idle(stage_.root())) giveBackNow();
        return Drawn::Done;
    }
    cairo_t* cr = cairo_create(target->surface);
    renderer_.paintStage(cr, stage_.root(), target->w, target->h, stageW_, stageH_, hooks_.backdrop, &rects);
    cairo_destroy(cr);
    out_.present(rects);
    if (getenv("FLOORDBG")) { static int n = 0; if (++n % 6 == 0) { long a=0,b=0; FILE* f = fopen("/proc/self/statm","r"); if (f) { if (fscanf(f, "%ld %ld", &a, &b) != 2) b = 0; fclose(f); } timespec ts; clock_gettime(CLOCK_MONOTONIC, &ts); fprintf(stderr, "floormem %.3f cache=%.2f rss=%.2f\n", ts.tv_sec + ts.tv_nsec/1e9, renderer_.cachedBytes()/1048576.0, b*4096/1048576.0); } }
    if (out_.takeSwitched()) settle();
    if (!announced_) announceFirstFrame(hooks_.firstFrameVariable);
    if (!announced_ || renderer_.cachedBytes() + (size_t(1) << 20) < cached_ ||
        SDL_GetPerformanceCounter() - lastGiveBack_ > 2 * freq_)
        giveBackNow();
    else
        drewSinceGiveBack_ = true;
    announced_ = true;
    cached_ = renderer_.cachedBytes();
    return Drawn::Done;
}

void WindowLoop::sleep() {
    if (stage_.still() && !motion_.waiting() && (!out_.stale() || hidden_)) {
        // Nothing can change before the next event: sleep until it comes, then count the
        // ticks that passed, which would have done nothing but be counted.
        bool letGo = renderer_.rest(stage_.root());
        if (drewSinceGiveBack_ || letGo) giveBackNow();
        SDL_WaitEvent(nullptr);
        elapse();
        auto n = uint64_t(pending_ / kTick);
        stage_.passStill(n);
        pending_ -= double(n) * kTick;
    } else {
        int waitMs = int((kTick - pending_) * 1000);  // until the next tick
        if (waitMs > 0) SDL_WaitEventTimeout(nullptr, waitMs);
    }
}

// The game takes no typed text, so X's input method need not read the locale's whole compose
// table as the display opens (about 15 ms of the start). The setting is put back at once: the
// programs the game opens (a browser for a store link) keep the family's own.
class NoComposeTable {
public:
    NoComposeTable() {
#if defined(__linux__) && !defined(__ANDROID__)
        if (!std::getenv(kName)) set_ = setenv(kName, "/dev/null", 1) == 0;  // a family's own is kept
#endif
    }
    ~NoComposeTable() {
#if defined(__linux__) && !defined(__ANDROID__)
        if (set_) unsetenv(kName);
#endif
    }
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

private:
    static constexpr const char* kName = "XCOMPOSEFILE";
    bool set_ = false;
};

// When the display named cannot be opened, SDL falls back to a driver that shows nothing, and
// the game would play on where nobody sees it. Such a driver asked for on purpose is kept.
bool showsNothing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_GetHint(SDL_HINT_VIDEODRIVER)) return false;
    return std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy";
}

}  // namespace

bool openDisplay(bool kiosk, const std::string& messagePrefix, const std::function<bool()>& meanwhile) {
    // One pointer stream: touches arrive as fingers (the first one is the pointer), mouse events
    // never as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // In kiosk mode the keys that switch windows stay inside the game while it has the focus.
    if (kiosk) SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The click that brings the window back to the front is the child's tap, not lost.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    int up = 0;
    {
        // The environment changes only here, before the other thread starts and after it ends.
        NoComposeTable quick;
        bool done = true;
        std::thread other;
        if (meanwhile) {
            try {
                other = std::thread([&] { done = meanwhile(); });
            } catch (const std::system_error&) {
                done = meanwhile();  // no thread to be had: one after the other
            }
        }
        up = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (other.joinable()) other.join();
        if (!done) {
            if (up == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
    }
    if (up != 0) {
        std::fprintf(stderr, "%sno display: %s\n", messagePrefix.c_str(), SDL_GetError());
        return false;
    }
    if (showsNothing()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "%sno display: cannot open \"%s\" (or use --headless)\n", messagePrefix.c_str(),
                     display ? display : "");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    return true;
}

int runWindow(Stage& stage, Lifecycle& lifecycle, const WindowHooks& hooks) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !openDisplay(hooks.kiosk, hooks.messagePrefix, {})) return 1;
    bool fullscreen = hooks.fullscreen.value_or(isPhone());
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (isPhone() ? 0 : SDL_WINDOW_RESIZABLE) |
                   (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* win = SDL_CreateWindow(hooks.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1000, 600, flags);
    if (!win) {
        std::fprintf(stderr, "%scannot open a window: %s\n", hooks.messagePrefix.c_str(), SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(win, 400, 240);
    if (hooks.kiosk) SDL_SetWindowKeyboardGrab(win, SDL_TRUE);
    if (raiseEvent.load() == 0) {
        Uint32 type = SDL_RegisterEvents(1);
        if (type != Uint32(-1)) raiseEvent.store(type);
    }
    int status = 0;
    {
        Presenter out(win);
        if (out.failed()) {
            std::fprintf(stderr, "%scannot draw: %s\n", hooks.messagePrefix.c_str(), SDL_GetError());
            status = 1;
        } else {
            status = WindowLoop(win, out, stage, lifecycle, hooks).run();
        }
    }
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}

}  // namespace eng
