// SPDX-License-Identifier: GPL-3.0-or-later
// Sound playback. Effects are started and forgotten and never cut one another; the music
// has a channel of its own with a loop count, volume and balance; one global volume scales
// everything, the music included.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

using SoundId = int;

class Audio {
public:
    virtual ~Audio() = default;
    // Loads and decodes a file once. A file that cannot be read still gets an id: it plays silence.
    virtual SoundId load(const std::string& path) = 0;
    // The same for a long piece played as music: it may be read from its file as it plays.
    virtual SoundId loadMusic(const std::string& path) { return load(path); }
    // Loads `path`, or `fallback` where `path` does not decode.
    virtual SoundId loadOr(const std::string& path, const std::string& fallback) {
        (void)fallback;
        return load(path);
    }
    // A sound made of mono 16-bit samples held in memory.
    virtual SoundId loadSamples(const std::vector<int16_t>& pcm, int rate) = 0;
    // The sound is not played again; its memory is given back.
    virtual void unload(SoundId) {}
    virtual bool loaded(SoundId id) const = 0;
    virtual void play(SoundId id) = 0;
    // Plays from the start, then starts over `loops` more times. Balance -1 is left only, 1 right only.
    virtual void startMusic(SoundId id, int loops, double volume, double balance) = 0;
    virtual void stopMusic() = 0;
    virtual void setGlobalVolume(double v) = 0;
    // While held the music runs on unheard (a microphone is listening).
    virtual void holdMusic(bool) {}
};

// No device: remembers what it was asked, plays nothing.
class SilentAudio : public Audio {
public:
    SoundId load(const std::string& path) override {
        paths.push_back(path);
        return SoundId(paths.size() - 1);
    }
    SoundId loadOr(const std::string& path, const std::string& fallback) override {
        fallbacks.push_back({path, fallback});
        return load(path);
    }
    SoundId loadSamples(const std::vector<int16_t>& pcm, int) override {
        takes.push_back(pcm.size());
        return load("(samples)");
    }
    void unload(SoundId id) override { unloaded.push_back(id); }
    bool loaded(SoundId) const override { return false; }
    void play(SoundId id) override { played.push_back(id); }
    void startMusic(SoundId id, int, double v, double b) override {
        musicId = id;
        musicVolume = v;
        musicBalance = b;
        musicOn = true;
    }
    void stopMusic() override { musicOn = false; }
    void setGlobalVolume(double v) override { global = v; }

    std::vector<std::string> paths;
    std::vector<std::pair<std::string, std::string>> fallbacks;
    std::vector<size_t> takes;
    std::vector<SoundId> played, unloaded;
    SoundId musicId = -1;
    double musicVolume = 0, musicBalance = 0, global = 1;
    bool musicOn = false;
};

}  // namespace eng
