// SPDX-License-Identifier: GPL-3.0-or-later
// The sound catalogue: every sound the game plays, loaded once at start-up; the background
// music and its level; the one global volume; the random praise and disapproval voices.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/Audio.hpp"
#include "engine/Platform.hpp"
#include "engine/Trace.hpp"

namespace vocales {

enum class Snd {
    bgmusic, ASonido, ESonido, ISonido, OSonido, USonido,
    AvionSonido, EstrellaSonido, IslaSonido, OsoSonido, UvasSonido,
    BuscaASonido, BuscaESonido, BuscaISonido, BuscaOSonido, BuscaUSonido,
    MuyBien, Genial, Bienvoz, Noho, ahah, Intentalodenuevo,
    deslizalavocal, armaelrompe, ponerpieza, estallidoGlobo, choqueconarbol, Desaparecer,
    Count
};

struct SoundEntry {
    Snd field;
    const char* name;  // the field's name, as the trace calls it
    const char* file;  // relative to the assets folder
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

class Sounds {
public:
    Sounds(eng::Audio& audio, eng::Trace& trace, eng::Random& random);
    // Loads and decodes every sound of the catalogue, once.
    void load(const std::string& assetsDir);
    void play(Snd s);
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
    std::array<eng::SoundId, size_t(Snd::Count)> ids_{};
    double global_ = 1;
};

}  // namespace vocales
