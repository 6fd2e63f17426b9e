// SPDX-License-Identifier: GPL-3.0-or-later
// Making a spoken take fit to play beside the game's own voices: the silence before and after
// it cut off, its loudness brought to theirs (ITU-R BS.1770 K-weighted loudness with gating,
// the measure the sound files were made with), sample peaks held under a ceiling, short fades
// at both ends. And the 16-bit mono WAV files a take is kept in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct VoiceTarget {
    double lufs = -16;    // the game's voices
    double peakDb = -1.5; // sample peak ceiling, dBFS
};

// Integrated loudness of mono samples in LUFS (-200 for silence).
double loudness(const std::vector<float>& x, int rate);
// The take trimmed, levelled and faded, at most `maxSeconds` long; empty when nothing but
// silence (or a steady hum) was heard.
std::vector<int16_t> prepareVoice(const std::vector<int16_t>& take, int rate, double maxSeconds,
                                  VoiceTarget target = {});

// The bytes of a 16-bit mono WAV file.
std::string wavBytes(const std::vector<int16_t>& pcm, int rate);
// Whether a file is a whole 16-bit mono WAV of the kind `wavBytes` makes (at most `maxSeconds`).
bool wavWhole(const std::string& path, double maxSeconds);

}  // namespace eng
