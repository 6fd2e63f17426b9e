// SPDX-License-Identifier: GPL-3.0-or-later
// The sound catalogue: every sound the game plays, loaded once at start-up; the background
// music and its level; the one global volume; the random praise and disapproval voices.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Audio.hpp"
#include "engine/platform/Capture.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Recordings.hpp"
#include "engine/scene/Trace.hpp"

namespace vocales {

enum class Snd {
    bgmusic, ASonido, ESonido, ISonido, OSonido, USonido,
    AvionSonido, EstrellaSonido, IslaSonido, OsoSonido, UvasSonido,
    BuscaASonido, BuscaESonido, BuscaISonido, BuscaOSonido, BuscaUSonido,
    MuyBien, Genial, Bienvoz, Noho, ahah, Intentalodenuevo,
    deslizalavocal, armaelrompe, ponerpieza, estallidoGlobo, choqueconarbol, Desaparecer,
    Count
};

// How a grown-up thinks of the spoken sounds; the music and the effects are in none.
enum class Voices { None, Vowels, Words, Find, Feedback, Instructions };

struct SoundEntry {
    Snd field;
    const char* name;  // the field's name, as the trace calls it
    const char* file;  // relative to the assets folder
    Voices group = Voices::None;
    const char* says = "";  // the words, for the grown-up who records them
};

const std::array<SoundEntry, size_t(Snd::Count)>& soundCatalogue();
// The sound effect a field name stands for (the music is not one).
std::optional<Snd> effectNamed(const std::string& field);

// What each music level means: its volume, always centred (one ear or one speaker alone still
// hears the tune at every level).
struct MusicLevel {
    double volume;
    double balance;
};
MusicLevel musicLevel(int level);

// The name a recording of a spoken sound is kept under: its file's, without the folder and ".mp3".
std::string recordingName(Snd s);

class Sounds {
public:
    Sounds(eng::Audio& audio, eng::Trace& trace, eng::Random& random);
    // Loads and decodes every sound of the catalogue, once. A spoken sound kept in one of
    // `voices` (the first that has it) plays in place of the shipped file, which stays behind it
    // should the recording not decode.
    void load(const std::string& assetsDir, std::vector<const eng::Recordings*> voices = {});
    void play(Snd s);
    // After a recording was kept or forgotten: the sound is looked up again and loaded.
    void refresh(Snd s);
    // The shipped file, whatever is kept (loaded when first asked for).
    void playShipped(Snd s);
    // A take not kept yet, to hear before keeping it (no catalogue sound: not in the trace).
    eng::SoundId loadTake(const std::vector<int16_t>& pcm) { return audio_.loadSamples(pcm, eng::kCaptureRate); }
    void playTake(eng::SoundId id) { audio_.play(id); }
    void dropTake(eng::SoundId id) { audio_.unload(id); }
    // The music runs on unheard while a microphone listens.
    void holdMusic(bool held) { audio_.holdMusic(held); }
    // Sounds of the grown-up's own recording, not the shipped file.
    bool recorded(Snd s) const { return from_[size_t(s)] != nullptr; }
    void startMusic(int level);
    void stopMusic();
    void setGlobalVolume(double v);
    double globalVolume() const { return global_; }
    void SonidoAprobacion();
    void SonidoDesprobacion();

    int ransonido = 0;
    int ransonidoNO = 0;

private:
    eng::Audio& audio_;
    eng::Trace& trace_;
    eng::Random& random_;
    void loadOne(const SoundEntry& e);
    std::string assetsDir_;
    std::vector<const eng::Recordings*> voices_;
    std::array<eng::SoundId, size_t(Snd::Count)> ids_{}, shipped_{};
    std::array<const eng::Recordings*, size_t(Snd::Count)> from_{};
    double global_ = 1;
};

}  // namespace vocales
