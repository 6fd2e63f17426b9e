// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone through SDL's audio capture. The device is opened for each take and closed
// when it ends, so the game holds no microphone while it plays.
#pragma once
#include <mutex>

#include "engine/platform/Capture.hpp"

namespace eng {

class SdlCapture : public Capture {
public:
    SdlCapture() = default;
    ~SdlCapture() override;
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    bool start() override;
    std::vector<int16_t> stop() override;
    bool recording() const override { return device_ != 0; }
    size_t length() const override;
    double level() const override;

private:
    static void fill(void* self, unsigned char* data, int len);
    void close();
    unsigned device_ = 0;
    bool audioUp_ = false;  // this object brought SDL's audio up
    mutable std::mutex m_;
    std::vector<int16_t> take_;
    double level_ = 0;
};

}  // namespace eng
