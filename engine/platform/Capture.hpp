// SPDX-License-Identifier: GPL-3.0-or-later
// Recording from a microphone: mono 16-bit samples at `kCaptureRate`, at most `kCaptureLimit`
// seconds a take. The real one reads SDL's capture device on its own thread; the headless
// driver has none (every start is refused), and tests hand over prepared samples.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {

inline constexpr int kCaptureRate = 44100;
inline constexpr int kCaptureLimit = 5;  // seconds

class Capture {
public:
    virtual ~Capture() = default;
    // Starts a new take; false when there is no microphone or it is refused.
    virtual bool start() = 0;
    // Ends the take and hands over what it holds (nothing when none was started).
    virtual std::vector<int16_t> stop() = 0;
    virtual bool recording() const = 0;
    // Samples in the take so far; it stops growing at the limit.
    virtual size_t length() const = 0;
    // How loud the last moment of the take was, from 0 (silence) to 1 (full scale).
    virtual double level() const = 0;
};

// No microphone.
class NoCapture : public Capture {
public:
    bool start() override { return false; }
    std::vector<int16_t> stop() override { return {}; }
    bool recording() const override { return false; }
    size_t length() const override { return 0; }
    double level() const override { return 0; }
};

// A microphone that "hears" the samples it was given, all at once when the take starts.
class PreparedCapture : public Capture {
public:
    explicit PreparedCapture(std::vector<int16_t> take) : take_(std::move(take)) {}
    bool start() override { on_ = true; return true; }
    std::vector<int16_t> stop() override {
        if (!on_) return {};
        on_ = false;
        return take_;
    }
    bool recording() const override { return on_; }
    size_t length() const override { return on_ ? take_.size() : 0; }
    double level() const override { return on_ ? 0.5 : 0; }

private:
    std::vector<int16_t> take_;
    bool on_ = false;
};

}  // namespace eng
