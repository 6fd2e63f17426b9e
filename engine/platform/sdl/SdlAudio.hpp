// SPDX-License-Identifier: GPL-3.0-or-later
// Sound on SDL's audio device. Every effect is read once into memory, on a loader thread of its own so
// the first frame never waits for the catalogue; an MP3 effect is kept as its file's bytes and
// decoded as it plays, a tenth of the memory of its samples. A sound asked for before its file is ready
// plays when it is (late rather than never), and music asked for early starts then from its
// beginning. The music is read from its file as it plays (mpg123), so a minute of tune is not
// kept as 11 MB of samples. Everything is summed by one Mixer in the device's callback, which
// never clips however many voices sound at once. With no audio device everything is silent
// and the game goes on.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/Audio.hpp"
#include "engine/platform/Mixer.hpp"

struct SDL_Thread;

namespace eng {

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;  // cuts short a file being decoded, drops the rest
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return device_ != 0; }
    SoundId load(const std::string& path) override;  // queued: returns at once
    SoundId loadMusic(const std::string& path) override;
    SoundId loadOr(const std::string& path, const std::string& fallback) override;
    SoundId loadSamples(const std::vector<int16_t>& pcm, int rate) override;
    void unload(SoundId id) override;
    void holdMusic(bool held) override;
    bool loaded(SoundId id) const override;           // waits for that file's decoding
    void play(SoundId id) override;
    void startMusic(SoundId id, int loops, double volume, double balance) override;
    void stopMusic() override;
    void setGlobalVolume(double v) override;

    // On the way out: stops the loader and says whether it has ended. One still decoding a file
    // is not waited for; this object must then outlive it and is best left to the process's end
    // (which closes the device), as destroying it waits for the loader.
    bool stopLoading();
    bool ready(SoundId id) const;  // decoded (or found broken) already
    void finishLoading();          // waits until every file asked for is decoded
    int playing() const;           // channels sounding now, the music included
    bool musicPlaying() const;
    size_t heldBytes() const;  // what the effects keep: an MP3's bytes, any other's samples

private:
    struct Slot {
        std::string path;
        std::string fallback;  // decoded where `path` does not
        std::shared_ptr<const Samples> pcm;
        std::shared_ptr<const std::string> mp3;  // or the file, decoded each time it plays
        bool dropped = false;   // unloaded before it was ready
        bool stream = false;    // music read as it plays: `good` says whether the file reads
        size_t length = 0;      // its frames (1 where they could not be counted)
        bool good = false;
        bool done = false;
        int waiting = 0;  // plays asked for before it was ready
    };
    SoundId add(const std::string& path, bool stream, const std::string& fallback = {});
    double musicGain() const { return held_ ? 0 : musicVolume_ * global_; }
    void loader();
    void playNow(const Slot& s);
    void musicNow(const Slot& s);
    void applyVolumes();
    void setTuneGain();  // with mixLock_ held
    static void fill(void* self, unsigned char* out, int len);

    // What sounds, shared with the mixer's thread under its own lock, which is never held
    // while calling the mixer and never waits for `m_`.
    mutable std::mutex mixLock_;
    std::unique_ptr<Mixer> mixer_;
    int rate_ = 44100;

    uint32_t device_ = 0;  // SDL's audio device; none: everything is silent
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::deque<Slot> slots_;  // a deque: a slot stays put while more are added
    size_t next_ = 0;         // the next slot the loader takes
    bool stop_ = false;
    std::atomic<bool> quitting_{false};  // read by the decoder without the lock
    SDL_Thread* thread_ = nullptr;  // an SDL thread, so SDL frees what it keeps for it (its error text)
    bool loaderRuns_ = false;
    SoundId musicWanted_ = -1;  // the music asked for before its file was ready
    int musicLoops_ = 0;
    double musicBalance_ = 0;
    double global_ = 1, musicVolume_ = 0;
    bool held_ = false;
};

}  // namespace eng
