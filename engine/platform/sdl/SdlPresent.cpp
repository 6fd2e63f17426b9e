// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlPresent.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

// Gives each frame a cairo surface to draw on and then puts the changed rectangles on the window.
// A frame is begin, drawing, then present. The window's own surface is tried first; when it fails,
// useRenderer moves to a texture for good, and if no renderer can be made either, failed_ stops
// all later frames. cairo_ wraps memory it does not own, either the window's pixels or buffer_, so
// it is dropped before that memory is replaced. The window belongs to the caller.
Presenter::Presenter(SDL_Window* win) : win_(win) {
    // Left to itself SDL on Linux opens a GL context just to ask whether the driver is fast,
    // loading the whole GL stack; cairo draws on the CPU anyway. The environment can still say.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    bench_ = std::getenv("VOCALES_BENCH") != nullptr;
    const char* want = std::getenv("VOCALES_WINDOW_SURFACE");
    if (want && std::strcmp(want, "0") == 0) useRenderer();
}

Presenter::~Presenter() {
    dropCairo();
    if (tex_) SDL_DestroyTexture(tex_);
    if (ren_) SDL_DestroyRenderer(ren_);
}

void Presenter::dropCairo() {
    if (cairo_) cairo_surface_destroy(cairo_);
    cairo_ = nullptr;
}

void Presenter::useRenderer() {
    dropCairo();
    surface_ = nullptr;
    pixels_ = nullptr;
    ren_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software renderer is the last resort where no accelerated one can be made.
    if (!ren_) ren_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_SOFTWARE);
    failed_ = !ren_;
    switched_ = true;
    stale_ = true;
}

std::optional<Presenter::Target> Presenter::begin() {
    if (failed_) return std::nullopt;
    if (bench_) began_ = SDL_GetPerformanceCounter();
    return ren_ ? fromRenderer() : fromSurface();
}

std::optional<Presenter::Target> Presenter::fromSurface() {
    SDL_Surface* s = SDL_GetWindowSurface(win_);
    if (!s) {
        useRenderer();
        // This goes no deeper than one more call: useRenderer has left either ren_ set, which
        // leads to fromRenderer, or failed_ set, which returns none.
        return begin();
    }
    if (s->w <= 0 || s->h <= 0 || !s->pixels) return std::nullopt;
    bool fresh = false;
    // SDL may hand out another surface or other pixels, after a resize for instance. cairo_ would
    // then point at the old memory, so any difference rebuilds it and makes the target fresh.
    if (s != surface_ || s->pixels != pixels_ || s->w != w_ || s->h != h_ || stale_) {
        dropCairo();
        surface_ = s;
        pixels_ = s->pixels;
        w_ = s->w;
        h_ = s->h;
        const SDL_PixelFormat* f = s->format;
        // cairo's RGB24 is a native 32-bit word 0x00RRGGBB: the usual X11 and Windows layout.
        convert_ = !(f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF &&
                     s->pitch % 4 == 0 && !SDL_MUSTLOCK(s));
        if (convert_) {
            // buffer_ keeps this size for as long as cairo_ wraps it. At 640 x 480 it holds 307200
            // words, with rows of 2560 bytes.
            buffer_.assign(size_t(w_) * h_, 0);
            cairo_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(buffer_.data()),
                                                         CAIRO_FORMAT_RGB24, w_, h_, w_ * 4);
        } else {
            buffer_ = {};
            cairo_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels), CAIRO_FORMAT_RGB24,
                                                         w_, h_, s->pitch);
        }
        fresh = true;
        stale_ = false;
    }
    return Target{cairo_, w_, h_, fresh};
}

std::optional<Presenter::Target> Presenter::fromRenderer() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(ren_, &w, &h) != 0 || w <= 0 || h <= 0) return std::nullopt;
    bool fresh = false;
    if (!tex_ || w != w_ || h != h_ || stale_) {
        dropCairo();
        if (tex_) SDL_DestroyTexture(tex_);
        tex_ = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        // cairo_ is null by now, so a present does nothing, and the missing texture makes the next
        // `begin` try again.
        if (!tex_) return std::nullopt;
        w_ = w;
        h_ = h;
        buffer_.assign(size_t(w) * h, 0);
        cairo_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(buffer_.data()),
                                                     CAIRO_FORMAT_RGB24, w, h, w * 4);
        fresh = true;
        stale_ = false;
    }
    return Target{cairo_, w_, h_, fresh};
}

void Presenter::present(const std::vector<PixelRect>& rects) {
    if (rects.empty() || !cairo_) return;
    show(rects);
    if (bench_) {
        // Ticks to microseconds: 25000 ticks at 10000000 per second make 2500.
        double us = double(SDL_GetPerformanceCounter() - began_) * 1e6 / double(SDL_GetPerformanceFrequency());
        std::fprintf(stderr, "vocales-bench frame %.0f\n", us);
    }
}

void Presenter::show(const std::vector<PixelRect>& rects) {
    // cairo must finish any pending drawing before the pixels are read directly below.
    cairo_surface_flush(cairo_);
    std::vector<SDL_Rect> r;
    for (auto& p : coarse(rects)) r.push_back({p.x, p.y, p.w, p.h});
    if (ren_) {
        // Only the changed parts go up to the texture; the renderer shows the whole of it, as
        // its back buffer holds nothing after a present.
        for (auto& x : r) SDL_UpdateTexture(tex_, &x, buffer_.data() + size_t(x.y) * w_ + x.x, w_ * 4);
        SDL_RenderClear(ren_);
        SDL_RenderCopy(ren_, tex_, nullptr, nullptr);
        SDL_RenderPresent(ren_);
        return;
    }
    if (convert_) {
        // Wraps buffer_ without copying it, so freeing this surface later leaves the pixels alone.
        // Its format has the same 0x00RRGGBB words cairo draws.
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(buffer_.data(), w_, h_, 32, w_ * 4,
                                                               SDL_PIXELFORMAT_RGB888);
        if (from) {
            for (auto& x : r) {
                // A copy, because SDL writes the clipped rectangle back into the destination it is
                // given, and r is used again for the window update.
                SDL_Rect to = x;
                SDL_BlitSurface(from, &x, surface_, &to);
            }
            SDL_FreeSurface(from);
        }
    }
    // When the update fails this frame is not shown. The switch marks the target stale, so the
    // next `begin` asks for a full redraw through the renderer.
    if (SDL_UpdateWindowSurfaceRects(win_, r.data(), int(r.size())) != 0) useRenderer();
}

}  // namespace eng
