// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sounds.hpp"

namespace vocales {

// The table is built on the first call and kept for the whole run. Its rows must follow the order
// of Snd, because play, refresh and recordingName use the enum value as the index; a row out of
// place would play or name another sound.
const std::array<SoundEntry, size_t(Snd::Count)>& soundCatalogue() {
    static const std::array<SoundEntry, size_t(Snd::Count)> table{{
        {Snd::bgmusic, "bgmusic", "Sonidos/PomarelInstrumental.mp3"},
        {Snd::ASonido, "ASonido", "Sonidos/a.mp3", Voices::Vowels, "a"},
        {Snd::ESonido, "ESonido", "Sonidos/e.mp3", Voices::Vowels, "e"},
        {Snd::ISonido, "ISonido", "Sonidos/i.mp3", Voices::Vowels, "i"},
        {Snd::OSonido, "OSonido", "Sonidos/o.mp3", Voices::Vowels, "o"},
        {Snd::USonido, "USonido", "Sonidos/u.mp3", Voices::Vowels, "u"},
        {Snd::AvionSonido, "AvionSonido", "Sonidos/Avion.mp3", Voices::Words, "Avión"},
        {Snd::EstrellaSonido, "EstrellaSonido", "Sonidos/Estrella.mp3", Voices::Words, "Estrella"},
        {Snd::IslaSonido, "IslaSonido", "Sonidos/Isla.mp3", Voices::Words, "Isla"},
        {Snd::OsoSonido, "OsoSonido", "Sonidos/Oso.mp3", Voices::Words, "Oso"},
        {Snd::UvasSonido, "UvasSonido", "Sonidos/Uvas.mp3", Voices::Words, "Uvas"},
        {Snd::BuscaASonido, "BuscaASonido", "Sonidos/Busca_A.mp3", Voices::Find, "¡Busca la A!"},
        {Snd::BuscaESonido, "BuscaESonido", "Sonidos/Busca_E.mp3", Voices::Find, "¡Busca la E!"},
        {Snd::BuscaISonido, "BuscaISonido", "Sonidos/Busca_I.mp3", Voices::Find, "¡Busca la I!"},
        {Snd::BuscaOSonido, "BuscaOSonido", "Sonidos/Busca_O.mp3", Voices::Find, "¡Busca la O!"},
        {Snd::BuscaUSonido, "BuscaUSonido", "Sonidos/Busca_U.mp3", Voices::Find, "¡Busca la U!"},
        {Snd::MuyBien, "MuyBien", "Sonidos/MuyBienXobi.mp3", Voices::Feedback, "¡Muy bien!"},
        {Snd::Genial, "Genial", "Sonidos/genial.mp3", Voices::Feedback, "¡Genial!"},
        {Snd::Bienvoz, "Bienvoz", "Sonidos/bien.mp3", Voices::Feedback, "¡Bien!"},
        {Snd::Noho, "Noho", "Sonidos/noo.mp3", Voices::Feedback, "¡No!"},
        {Snd::ahah, "ahah", "Sonidos/ahahh.mp3", Voices::Feedback, "¡Ah, ah!"},
        {Snd::Intentalodenuevo, "Intentalodenuevo", "Sonidos/IntentalodeNuevo.mp3", Voices::Feedback, "¡Inténtalo de nuevo!"},
        {Snd::deslizalavocal, "deslizalavocal", "Sonidos/deslizalavocal.mp3", Voices::Instructions, "Desliza la vocal"},
        {Snd::armaelrompe, "armaelrompe", "Sonidos/armaelrompe.mp3", Voices::Instructions, "Arma el rompecabezas"},
        {Snd::ponerpieza, "ponerpieza", "Sonidos/ponerpieza.mp3"},
        {Snd::estallidoGlobo, "estallidoGlobo", "Sonidos/balloon_Boom.mp3"},
        {Snd::choqueconarbol, "choqueconarbol", "Sonidos/choqueconarbol.mp3"},
        {Snd::Desaparecer, "Desaparecer", "Sonidos/zas.mp3"},
    }};
    return table;
}

// Matches the exact name. An unknown name and "bgmusic" both give an empty result, so a caller
// cannot start the music as an effect.
std::optional<Snd> effectNamed(const std::string& field) {
    for (auto& e : soundCatalogue())
        if (field == e.name && e.field != Snd::bgmusic) return e.field;
    return std::nullopt;
}

MusicLevel musicLevel(int level) {
    switch (level) {
        case 1: return {0, 0};
        case 2: return {0.3, 0};
        case 3: return {0.6, 0};
        case 4: return {1, 0};
        // An unknown level sounds like level 3.
        default: return {0.6, 0};
    }
}

std::string recordingName(Snd s) {
    std::string f = soundCatalogue()[size_t(s)].file;
    // For "Sonidos/Busca_A.mp3" this line leaves "Busca_A.mp3" and the next one "Busca_A".
    // Renaming a shipped file thus changes the name under which its recording is looked for.
    f = f.substr(f.rfind('/') + 1);
    return f.substr(0, f.rfind('.'));
}

Sounds::Sounds(eng::Audio& audio, eng::Trace& trace, eng::Random& random)
    : audio_(audio), trace_(trace), random_(random) {
    // Here -1 means not loaded yet. The arrays start out as zeros, which loadOne would take for a
    // loaded sound, as it tests for 0 or more.
    ids_.fill(-1);
    shipped_.fill(-1);
}

// The recordings are kept as bare pointers and asked again on every refresh, so they must outlive
// this object. Folder and list are set first because loadOne reads both.
void Sounds::load(const std::string& assetsDir, std::vector<const eng::Recordings*> voices) {
    assetsDir_ = assetsDir;
    voices_ = std::move(voices);
    for (auto& e : soundCatalogue()) loadOne(e);
}

// Picks the source in order: a kept recording, then the shipped sound if it is already loaded,
// then the shipped file from disk. Sounds in no voice group skip the search for a recording.
void Sounds::loadOne(const SoundEntry& e) {
    size_t i = size_t(e.field);
    std::string path = assetsDir_ + "/" + e.file;
    from_[i] = nullptr;
    if (e.group != Voices::None)
        for (const eng::Recordings* r : voices_)
            if (r && r->has(recordingName(e.field))) {
                from_[i] = r;
                break;
            }
    // The shipped path goes along as the fallback. Whatever id comes back counts as the
    // recording's and is not entered in shipped_, so refresh may unload it later.
    if (from_[i]) ids_[i] = audio_.loadOr(from_[i]->pathOf(recordingName(e.field)), path);
    else if (shipped_[i] >= 0) ids_[i] = shipped_[i];
    else ids_[i] = e.field == Snd::bgmusic ? audio_.loadMusic(path) : audio_.load(path);
    if (!from_[i]) shipped_[i] = ids_[i];
}

void Sounds::refresh(Snd s) {
    size_t i = size_t(s);
    eng::SoundId old = ids_[i];
    loadOne(soundCatalogue()[i]);
    // The old sound is dropped only once another has replaced it, and never when it is the shipped
    // one, whose id loadOne and playShipped use again. If recording 40 is forgotten and shipped
    // sound 7 returns, 40 is unloaded; when a new recording replaces 7, 7 stays loaded.
    if (old != ids_[i] && old != shipped_[i]) audio_.unload(old);
}

void Sounds::playShipped(Snd s) {
    size_t i = size_t(s);
    trace_.line(std::string("sound ") + soundCatalogue()[i].name);
    // A sound that had a recording at start-up has no shipped id yet; it is loaded here once and
    // kept.
    if (shipped_[i] < 0) shipped_[i] = audio_.load(assetsDir_ + "/" + soundCatalogue()[i].file);
    audio_.play(shipped_[i]);
}

void Sounds::play(Snd s) {
    trace_.line(std::string("sound ") + soundCatalogue()[size_t(s)].name);
    audio_.play(ids_[size_t(s)]);
}

void Sounds::startMusic(int level) {
    MusicLevel m = musicLevel(level);
    // The loop count in this text is written apart from the one passed to the audio below, so the
    // two must be changed together.
    trace_.line("music start level=" + std::to_string(level) + " volume=" + eng::num(m.volume) +
                " balance=" + eng::num(m.balance) + " loops=9999");
    audio_.startMusic(ids_[size_t(Snd::bgmusic)], 9999, m.volume, m.balance);
}

void Sounds::stopMusic() {
    trace_.line("music stop");
    audio_.stopMusic();
}

void Sounds::setGlobalVolume(double v) {
    trace_.line("volume " + eng::num(v));
    global_ = v;
    audio_.setGlobalVolume(v);
}

void Sounds::SonidoAprobacion() {
    // Cutting off the decimals turns a fraction from 0 up to but not including 1 into 0, 1, 2 or
    // 3: 0.6 gives 2.4, so 2, which plays MuyBien. That voice answers to two of the four values,
    // the others to one each.
    ransonido = int(random_.fraction() * 4);
    if (ransonido == 0 || ransonido == 2) play(Snd::MuyBien);
    else if (ransonido == 1) play(Snd::Genial);
    else if (ransonido == 3) play(Snd::Bienvoz);
}

void Sounds::SonidoDesprobacion() {
    // Three values with one voice each: 0.5 gives 1.5, so 1, which plays ahah.
    ransonidoNO = int(random_.fraction() * 3);
    if (ransonidoNO == 1) play(Snd::ahah);
    else if (ransonidoNO == 2) play(Snd::Intentalodenuevo);
    else if (ransonidoNO == 0) play(Snd::Noho);
}

}  // namespace vocales
