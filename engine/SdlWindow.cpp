#include "SdlWindow.hpp"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "Render.hpp"

namespace eng {

void SdlDevice::keepAwake() { SDL_DisableScreenSaver(); }

void SdlDevice::openUrl(const std::string& url) { SDL_OpenURL(url.c_str()); }

namespace {

constexpr double kTick = 1.0 / 24.0;

struct View {
    double k = 1, ox = 0, oy = 0, pxPerPoint = 1;
    Point toStage(int wx, int wy) const {
        return {(wx * pxPerPoint - ox) / k, (wy * pxPerPoint - oy) / k};
    }
};

bool isPhone() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    return true;
#else
    return false;
#endif
}

}  // namespace

int runWindow(Stage& stage, Lifecycle& lifecycle, const WindowHooks& hooks) {
    // One pointer stream: touches arrive as mouse events, and mouse events never as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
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
    SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!ren) {
        std::fprintf(stderr, "vocales: cannot draw: %s\n", SDL_GetError());
        SDL_DestroyWindow(win);
        return 1;
    }
    Renderer renderer;
    SDL_Texture* tex = nullptr;
    std::vector<uint32_t> pixels;
    int texW = 0, texH = 0;
    uint64_t lastSig = 0;
    View view;
    bool pointerDown = false;

    // Making the renderer may hide and show the window again; that is not the child leaving.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    lifecycle.activate();  // the window is in front from the start
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = 0;

    while (!hooks.quitting()) {
        SDL_Event ev;
        while (!hooks.quitting() && SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT: hooks.onClose(); break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND: lifecycle.deactivate(); break;
                case SDL_APP_DIDENTERFOREGROUND: lifecycle.activate(); break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_HIDDEN)
                        lifecycle.deactivate();
                    else if (ev.window.event == SDL_WINDOWEVENT_RESTORED)
                        lifecycle.activate();
                    lastSig = 0;
                    break;
                case SDL_KEYDOWN:
                    if (ev.key.repeat) break;
                    if (ev.key.keysym.sym == SDLK_F11) {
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
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT && !pointerDown) {
                        pointerDown = true;
                        stage.press(view.toStage(ev.button.x, ev.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    stage.move(view.toStage(ev.motion.x, ev.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT && pointerDown) {
                        pointerDown = false;
                        stage.release(view.toStage(ev.button.x, ev.button.y));
                    }
                    break;
                default: break;
            }
        }
        if (hooks.quitting()) break;

        Uint64 now = SDL_GetPerformanceCounter();
        pending += double(now - last) / double(freq);
        last = now;
        if (pending > 5 * kTick) pending = 5 * kTick;  // after a stall, do not race to catch up
        while (pending >= kTick && !hooks.quitting()) {
            stage.tick();
            pending -= kTick;
        }

        int w = 0, h = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(ren, &w, &h);
        SDL_GetWindowSize(win, &ww, &wh);
        if (w <= 0 || h <= 0) {
            SDL_Delay(10);
            continue;
        }
        view.k = std::min(w / stage.width(), h / stage.height());
        view.ox = std::round((w - stage.width() * view.k) / 2);
        view.oy = std::round((h - stage.height() * view.k) / 2);
        view.pxPerPoint = ww > 0 ? double(w) / ww : 1;
        uint64_t sig = signature(stage.root()) ^ (uint64_t(w) << 32) ^ uint64_t(h);
        if (sig != lastSig || !tex) {
            if (w != texW || h != texH || !tex) {
                if (tex) SDL_DestroyTexture(tex);
                tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
                texW = w;
                texH = h;
                pixels.assign(size_t(w) * h, 0);
                renderer.clearCache();
            }
            cairo_surface_t* s = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, w, h, w * 4);
            cairo_t* cr = cairo_create(s);
            renderer.paintStage(cr, stage.root(), w, h, stage.width(), stage.height(), 0x2B2B3A);
            cairo_destroy(cr);
            cairo_surface_destroy(s);
            SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4);
            SDL_RenderClear(ren);
            SDL_RenderCopy(ren, tex, nullptr, nullptr);
            SDL_RenderPresent(ren);
            lastSig = sig;
        } else {
            // Nothing changed: sleep until the next tick or the next event.
            int waitMs = int((kTick - pending) * 1000);
            if (waitMs > 0) SDL_WaitEventTimeout(nullptr, waitMs);
        }
    }
    if (tex) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

}  // namespace eng
