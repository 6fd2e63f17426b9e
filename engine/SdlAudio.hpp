// Sound on SDL2_mixer. Every file is decoded once into memory; effects take any free channel
// (more channels are made when all are busy); the music keeps channel 0 to itself.
// With no audio device everything is silent and the game goes on.
#pragma once
#include <vector>

#include "Audio.hpp"

struct Mix_Chunk;

namespace eng {

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return open_; }
    SoundId load(const std::string& path) override;
    bool loaded(SoundId id) const override;
    void play(SoundId id) override;
    void startMusic(SoundId id, int loops, double volume, double balance) override;
    void stopMusic() override;
    void setGlobalVolume(double v) override;

    int playing() const;         // channels sounding now, the music included
    bool musicPlaying() const;
    size_t decodedBytes() const;

private:
    void applyVolumes();
    bool open_ = false;
    std::vector<Mix_Chunk*> chunks_;
    double global_ = 1, musicVolume_ = 0;
    int channels_ = 16;
};

}  // namespace eng
