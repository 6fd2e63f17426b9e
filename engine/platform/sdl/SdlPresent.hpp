// SPDX-License-Identifier: GPL-3.0-or-later
// Getting cairo's pixels onto an SDL window. The window's own surface takes them where they
// are drawn and shows only the rectangles that changed, with no GL context to load. Where a
// display refuses that surface (or VOCALES_WINDOW_SURFACE=0 says to act as if it did), an SDL
// renderer with a streaming texture shows the same frames.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/draw/Damage.hpp"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Presenter {
public:
    explicit Presenter(SDL_Window* win);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    struct Target {
        cairo_surface_t* surface;  // w x h pixels, RGB24
        int w, h;
        bool fresh;  // what it held is gone (new size, new buffer): draw it all
    };
    // This frame's target; none while the window has no pixels (or nothing can draw at all).
    std::optional<Target> begin();
    // Shows these rectangles of the target drawn since `begin`.
    void present(const std::vector<PixelRect>& rects);
    // The next target is fresh (the window was uncovered, or a renderer lost its texture).
    void invalidate() { stale_ = true; }
    // Whether the next target will be fresh, so a frame is owed even if nothing changed.
    bool stale() const { return stale_; }

    bool usesRenderer() const { return ren_ != nullptr; }
    bool failed() const { return failed_; }
    // True once after the presenter moved to the renderer, which can hide and show the window.
    bool takeSwitched() {
        bool s = switched_;
        switched_ = false;
        return s;
    }

private:
    std::optional<Target> fromSurface();
    std::optional<Target> fromRenderer();
    void useRenderer();
    void dropCairo();
    void show(const std::vector<PixelRect>& rects);

    SDL_Window* win_;
    SDL_Surface* surface_ = nullptr;  // the window's, as last seen
    void* pixels_ = nullptr;
    bool convert_ = false;  // the window's pixel format is not cairo's: draw aside, then blit
    SDL_Renderer* ren_ = nullptr;
    SDL_Texture* tex_ = nullptr;
    std::vector<uint32_t> buffer_;  // drawn here when the window's pixels cannot be used
    cairo_surface_t* cairo_ = nullptr;
    int w_ = 0, h_ = 0;
    bool stale_ = true, failed_ = false, switched_ = false;
    bool bench_ = false;  // VOCALES_BENCH: each frame's time from `begin` to shown, on standard error
    uint64_t began_ = 0;
};

}  // namespace eng
