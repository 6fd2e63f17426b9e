// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sounds.hpp"

namespace vocales {

const std::array<SoundEntry, size_t(Snd::Count)>& soundCatalogue() {
    static const std::array<SoundEntry, size_t(Snd::Count)> table{{
        {Snd::bgmusic, "bgmusic", "Sonidos/PomarelInstrumental.mp3"},
        {Snd::ASonido, "ASonido", "Sonidos/a.mp3"},
        {Snd::ESonido, "ESonido", "Sonidos/e.mp3"},
        {Snd::ISonido, "ISonido", "Sonidos/i.mp3"},
        {Snd::OSonido, "OSonido", "Sonidos/o.mp3"},
        {Snd::USonido, "USonido", "Sonidos/u.mp3"},
        {Snd::AvionSonido, "AvionSonido", "Sonidos/Avion.mp3"},
        {Snd::EstrellaSonido, "EstrellaSonido", "Sonidos/Estrella.mp3"},
        {Snd::IslaSonido, "IslaSonido", "Sonidos/Isla.mp3"},
        {Snd::OsoSonido, "OsoSonido", "Sonidos/Oso.mp3"},
        {Snd::UvasSonido, "UvasSonido", "Sonidos/Uvas.mp3"},
        {Snd::BuscaASonido, "BuscaASonido", "Sonidos/Busca_A.mp3"},
        {Snd::BuscaESonido, "BuscaESonido", "Sonidos/Busca_E.mp3"},
        {Snd::BuscaISonido, "BuscaISonido", "Sonidos/Busca_I.mp3"},
        {Snd::BuscaOSonido, "BuscaOSonido", "Sonidos/Busca_O.mp3"},
        {Snd::BuscaUSonido, "BuscaUSonido", "Sonidos/Busca_U.mp3"},
        {Snd::MuyBien, "MuyBien", "Sonidos/MuyBienXobi.mp3"},
        {Snd::Genial, "Genial", "Sonidos/genial.mp3"},
        {Snd::Bienvoz, "Bienvoz", "Sonidos/bien.mp3"},
        {Snd::Noho, "Noho", "Sonidos/noo.mp3"},
        {Snd::ahah, "ahah", "Sonidos/ahahh.mp3"},
        {Snd::Intentalodenuevo, "Intentalodenuevo", "Sonidos/IntentalodeNuevo.mp3"},
        {Snd::deslizalavocal, "deslizalavocal", "Sonidos/deslizalavocal.mp3"},
        {Snd::armaelrompe, "armaelrompe", "Sonidos/armaelrompe.mp3"},
        {Snd::ponerpieza, "ponerpieza", "Sonidos/ponerpieza.mp3"},
        {Snd::estallidoGlobo, "estallidoGlobo", "Sonidos/balloon_Boom.mp3"},
        {Snd::choqueconarbol, "choqueconarbol", "Sonidos/choqueconarbol.mp3"},
        {Snd::Desaparecer, "Desaparecer", "Sonidos/zas.mp3"},
    }};
    return table;
}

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
        default: return {0.6, 0};
    }
}

Sounds::Sounds(eng::Audio& audio, eng::Trace& trace, eng::Random& random)
    : audio_(audio), trace_(trace), random_(random) {
    ids_.fill(-1);
}

void Sounds::load(const std::string& assetsDir) {
    for (auto& e : soundCatalogue()) {
        std::string path = assetsDir + "/" + e.file;
        ids_[size_t(e.field)] = e.field == Snd::bgmusic ? audio_.loadMusic(path) : audio_.load(path);
    }
}

void Sounds::play(Snd s) {
    trace_.line(std::string("sound ") + soundCatalogue()[size_t(s)].name);
    audio_.play(ids_[size_t(s)]);
}

void Sounds::startMusic(int level) {
    MusicLevel m = musicLevel(level);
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
    ransonido = int(random_.fraction() * 4);
    if (ransonido == 0 || ransonido == 2) play(Snd::MuyBien);
    else if (ransonido == 1) play(Snd::Genial);
    else if (ransonido == 3) play(Snd::Bienvoz);
}

void Sounds::SonidoDesprobacion() {
    ransonidoNO = int(random_.fraction() * 3);
    if (ransonidoNO == 1) play(Snd::ahah);
    else if (ransonidoNO == 2) play(Snd::Intentalodenuevo);
    else if (ransonidoNO == 0) play(Snd::Noho);
}

}  // namespace vocales
