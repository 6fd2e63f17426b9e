#include "SdlWindow.hpp"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Damage.hpp"
#include "Render.hpp"
#include "SdlPointer.hpp"
#include "SdlPresent.hpp"

namespace eng {

void SdlDevice::keepAwake() { SDL_DisableScreenSaver(); }

namespace {
std::atomic<Uint32> raiseEvent{0};
}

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
void announceFirstFrame() {
    if (!std::getenv("VOCALES_BENCH")) return;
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
// Events as they come, ticks on a fixed step, a frame whenever something may have changed,
// and a sleep with no timeout while the stage is still.
int loop(SDL_Window* win, Presenter& out, Stage& stage, Lifecycle& lifecycle, const WindowHooks& hooks,
         bool fullscreen) {
    Renderer renderer;
    Damage damage;
    bool hidden = false;
    bool announced = false;
    size_t cached = 0;  // the renderer's rasters after the last frame
    // Freed memory goes back to the system when rasters are let go, when the screen comes to
    // rest, and every two seconds while it plays: a screen change frees megabytes that the
    // allocator would otherwise keep, and giving them back takes under a millisecond.
    Uint64 lastGiveBack = 0;
    bool drewSinceGiveBack = false;
    View view;
    const double stageW = stage.width(), stageH = stage.height();
    // The bars beside the stage show the backdrop but take no presses.
    auto onStage = [&](Point p) { return p.x >= 0 && p.y >= 0 && p.x < stageW && p.y < stageH; };
    SdlPointer pointer(stage, [&](double x, double y) { return view.toStage(int(std::lround(x)), int(std::lround(y))); },
                       onStage, hooks.cursor);
    bool cursorShown = hooks.cursor;
    SDL_ShowCursor(cursorShown ? SDL_ENABLE : SDL_DISABLE);
    int winW = 0, winH = 0;
    SDL_GetWindowSize(win, &winW, &winH);

    // Making a renderer may hide and show the window again; that is not the child leaving.
    auto settle = [] {
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
    };
    if (out.takeSwitched()) settle();
    lifecycle.activate();  // the window is in front from the start
    Uint64 freq = SDL_GetPerformanceFrequency();
    auto giveBackNow = [&] {
        giveBack();
        lastGiveBack = SDL_GetPerformanceCounter();
        drewSinceGiveBack = false;
    };
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = 0;
    auto elapse = [&] {
        Uint64 now = SDL_GetPerformanceCounter();
        pending += double(now - last) / double(freq);
        last = now;
    };
    bool changed = true;

    while (!hooks.quitting()) {
        SDL_Event ev;
        while (!hooks.quitting() && SDL_PollEvent(&ev)) {
            changed = true;
            switch (ev.type) {
                case SDL_QUIT: hooks.onClose(); break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND: lifecycle.deactivate(); break;
                case SDL_APP_DIDENTERFOREGROUND: lifecycle.activate(); break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET: out.invalidate(); break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        lifecycle.deactivate();
                        hidden = true;
                    } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                        lifecycle.activate();
                        hidden = false;
                    } else if (ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                        hidden = false;
                    }
                    // Shown again, uncovered or of another size: show it whole once more. The
                    // pointer coming and going, or the focus, changes nothing on screen.
                    switch (ev.window.event) {
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_RESIZED:
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                        case SDL_WINDOWEVENT_RESTORED: out.invalidate(); break;
                        default: break;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (ev.key.repeat) break;
                    if (ev.key.keysym.sym == SDLK_F11) {
                        if (hooks.kiosk) break;  // a kiosk stays full screen
                        fullscreen = !fullscreen;
                        SDL_SetWindowFullscreen(win, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    } else if (ev.key.keysym.sym == SDLK_AC_BACK || ev.key.keysym.sym == SDLK_ESCAPE) {
                        lifecycle.key(DeviceKey::Back);
                    } else if (ev.key.keysym.sym == SDLK_AC_HOME) {
                        lifecycle.key(DeviceKey::Home);
                    } else {
                        lifecycle.key(DeviceKey::Other);
                    }
                    break;
                default:
                    if (ev.type == raiseEvent) {
                        SDL_RestoreWindow(win);
                        SDL_RaiseWindow(win);
                        break;
                    }
                    pointer.handle(ev, winW, winH);
                    if (pointer.cursorShown() != cursorShown) {
                        cursorShown = pointer.cursorShown();
                        SDL_ShowCursor(cursorShown ? SDL_ENABLE : SDL_DISABLE);
                    }
                    break;
            }
        }
        if (hooks.quitting()) break;

        elapse();
        if (pending > 5 * kTick) pending = 5 * kTick;  // after a stall, do not race to catch up
        while (pending >= kTick && !hooks.quitting()) {
            stage.tick();
            pending -= kTick;
            changed = true;
        }
        if (hooks.quitting()) break;

        if ((changed || out.stale()) && !hidden) {
            changed = false;
            if (auto target = out.begin()) {
                if (out.takeSwitched()) settle();
                int ww = 0, wh = 0;
                SDL_GetWindowSize(win, &ww, &wh);
                winW = ww;
                winH = wh;
                view.k = std::min(target->w / stageW, target->h / stageH);
                view.ox = std::round((target->w - stageW * view.k) / 2);
                view.oy = std::round((target->h - stageH * view.k) / 2);
                view.pxPerPoint = ww > 0 ? double(target->w) / ww : 1;
                if (target->fresh) damage.reset();
                auto rects = toPixels(damage.update(stage.root()), view.k, view.ox, view.oy, target->w, target->h,
                                      stageW, stageH);
                if (!rects.empty()) {
                    cairo_t* cr = cairo_create(target->surface);
                    renderer.paintStage(cr, stage.root(), target->w, target->h, stageW, stageH, 0x2B2B3A, &rects);
                    cairo_destroy(cr);
                    out.present(rects);
                    if (out.takeSwitched()) settle();
                    if (!announced) announceFirstFrame();
                    if (!announced || renderer.cachedBytes() + (size_t(1) << 20) < cached ||
                        SDL_GetPerformanceCounter() - lastGiveBack > 2 * freq)
                        giveBackNow();
                    else
                        drewSinceGiveBack = true;
                    announced = true;
                    cached = renderer.cachedBytes();
                }
            } else if (out.failed()) {
                std::fprintf(stderr, "vocales: cannot draw: %s\n", SDL_GetError());
                return 1;
            } else {
                changed = true;  // no pixels yet (a window of no size): look again soon
                SDL_WaitEventTimeout(nullptr, 20);
                continue;
            }
        }

        if (stage.still() && (!out.stale() || hidden)) {
            // Nothing can change before the next event: sleep until it comes, then count the
            // ticks that passed, which would have done nothing but be counted.
            if (drewSinceGiveBack) giveBackNow();
            SDL_WaitEvent(nullptr);
            elapse();
            auto n = uint64_t(pending / kTick);
            stage.passStill(n);
            pending -= double(n) * kTick;
        } else {
            int waitMs = int((kTick - pending) * 1000);  // until the next tick
            if (waitMs > 0) SDL_WaitEventTimeout(nullptr, waitMs);
        }
    }
    return 0;
}

}  // namespace

int runWindow(Stage& stage, Lifecycle& lifecycle, const WindowHooks& hooks) {
    // One pointer stream: touches arrive as fingers (the first one is the pointer), mouse events
    // never as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // In kiosk mode the keys that switch windows stay inside the game while it has the focus.
    if (hooks.kiosk) SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vocales: no display: %s\n", SDL_GetError());
        return 1;
    }
    bool fullscreen = hooks.fullscreen.value_or(isPhone());
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (isPhone() ? 0 : SDL_WINDOW_RESIZABLE) |
                   (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* win = SDL_CreateWindow("Vocales", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1000, 600, flags);
    if (!win) {
        std::fprintf(stderr, "vocales: cannot open a window: %s\n", SDL_GetError());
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
            std::fprintf(stderr, "vocales: cannot draw: %s\n", SDL_GetError());
            status = 1;
        } else {
            status = loop(win, out, stage, lifecycle, hooks, fullscreen);
        }
    }
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}

}  // namespace eng
