// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files into samples at the device's rate: MP3 through mpg123, WAV (a grown-up's
// recordings) through SDL. MP3 effects and the tune are decoded as they play; a WAV is decoded
// whole.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Mixer.hpp"

namespace eng {

// A whole file decoded into 16-bit mono or stereo at `rate` (one side only where both are the
// same: the voices are mono), or none if it cannot be read or gives no sound. Only a plain file
// of bounded size is read, so a FIFO or an endless file cannot hold the loader; the decoding
// ends short once `quitting` is set.
std::shared_ptr<const Samples> decodeSound(const std::string& path, int rate, const std::atomic<bool>& quitting);

// An effect as it is kept: an MP3 as its file's bytes (a tenth of what its samples take),
// decoded anew each time it plays; a WAV decoded whole. Neither where it gives no sound.
struct Effect {
    std::shared_ptr<const Samples> pcm;
    std::shared_ptr<const std::string> mp3;
    size_t frames = 0;
};
Effect keepEffect(const std::string& path, int rate, const std::atomic<bool>& quitting);

// A kept MP3 effect read as it plays, in stereo at `rate`: the samples `decodeSound` gives of
// the same file, frame for frame. None if it cannot be opened.
std::unique_ptr<TuneReader> openEffect(std::shared_ptr<const std::string> mp3, int rate, size_t frames);

// 16-bit mono samples at `from` per second, at `rate`; none if there are none.
std::shared_ptr<const Samples> resampled(const std::vector<int16_t>& mono, int from, int rate);

// The tune's length in frames if the file gives any sound at all, else 0 (1 where its length
// cannot be told). The scan reads frame headers only.
size_t tuneLength(const std::string& path, int rate);

// The tune read from its file as it plays, in stereo at `rate`; none if it cannot be opened.
std::unique_ptr<TuneReader> openTune(const std::string& path, int rate, size_t length);

}  // namespace eng
