// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlCapture.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {
// Records one take at a time from the microphone into memory. After start opens the device, SDL
// calls fill on its own thread, which appends samples to take_ and updates level_ until stop
// closes the device and hands the samples over. Both fields are shared with that thread, so they
// are touched only under m_. This constant caps a take, counted in samples.
constexpr size_t kMax = size_t(kCaptureRate) * kCaptureLimit;
}

SdlCapture::~SdlCapture() {
    close();
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlCapture::start() {
    close();
    if (!audioUp_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        audioUp_ = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_);
        take_.clear();
        take_.reserve(kMax);
        level_ = 0;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kCaptureRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = this;
    // SDL converts whatever the microphone gives into this one format.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (dev == 0) return false;
    device_ = dev;
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

// On SDL's capture thread.
void SdlCapture::fill(void* self, unsigned char* data, int len) {
    auto* c = static_cast<SdlCapture*>(self);
    const auto* pcm = reinterpret_cast<const int16_t*>(data);
    size_t n = size_t(std::max(len, 0)) / 2;
    int peak = 0;
    // Widened to int first, so -32768 gives 32768 and a level of exactly 1.
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int(pcm[i])));
    std::lock_guard<std::mutex> lock(c->m_);
    // With room for 300 samples and 1024 arriving, the first 300 are kept; after that nothing is
    // stored and the level reads 0.
    size_t room = kMax - std::min(kMax, c->take_.size());
    c->take_.insert(c->take_.end(), pcm, pcm + std::min(n, room));
    c->level_ = room ? peak / 32768.0 : 0;
}

void SdlCapture::close() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the capture thread to leave `fill`
    device_ = 0;
}

std::vector<int16_t> SdlCapture::stop() {
    if (!device_) return {};
    // Closed before m_ is taken: closing waits for `fill`, which itself may be waiting for m_.
    close();
    std::lock_guard<std::mutex> lock(m_);
    level_ = 0;
    return std::move(take_);
}

size_t SdlCapture::length() const {
    std::lock_guard<std::mutex> lock(m_);
    return take_.size();
}

double SdlCapture::level() const {
    std::lock_guard<std::mutex> lock(m_);
    return level_;
}

}  // namespace eng
