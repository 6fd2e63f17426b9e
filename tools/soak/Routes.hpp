// SPDX-License-Identifier: GPL-3.0-or-later
// The ways between screens, as the soak steers along them: from a screen (its name in the
// driver's `goto` lines), the controls to tap in turn, and the screen that follows.
#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace soak {

struct Way {
    const char* from;
    std::vector<const char*> taps;
    const char* to;
};

inline const std::vector<Way>& ways() {
    static const std::vector<Way> w = {
        {"StyleSelect", {"moldeMayusculaBT"}, "MainMenu"},
        {"StyleSelect", {"cartaMinusculaBT"}, "MainMenu"},
        {"StyleSelect", {"MoldeMinusculaBT"}, "MainMenu"},
        {"StyleSelect", {"cartaMayusculaBT"}, "MainMenu"},
        {"StyleSelect", {"BtConfig"}, "Settings"},
        {"Settings", {"BTsalirdeconfigOK"}, "StyleSelect"},
        {"MainMenu", {"AprenderBT"}, "Learn"},
        {"MainMenu", {"colorearBT"}, "Coloring"},
        {"MainMenu", {"DibujaBT"}, "Tracing"},
        {"MainMenu", {"UneBT"}, "MatchDraw"},
        {"MainMenu", {"SiguienteMenuBT", "globosBT"}, "Balloons"},
        {"MainMenu", {"SiguienteMenuBT", "VueloBT"}, "Airplane"},
        {"MainMenu", {"SiguienteMenuBT", "MemoriaBT"}, "Memory1"},
        {"MainMenu", {"SiguienteMenuBT", "RompeBT"}, "Puzzle"},
        {"MainMenu", {"tipodetextBT"}, "StyleSelect"},
        {"MainMenu", {"BtConfig"}, "Settings"},
        {"Learn", {"ahomeBT"}, "MainMenu"},
        {"Learn", {"nuevaPracticaBT"}, "SlideVowel"},
        {"Learn", {"BTSiguiente"}, "Coloring"},
        {"Coloring", {"ahomeBT"}, "MainMenu"},
        {"Coloring", {"BTSiguientedos"}, "Tracing"},
        {"Tracing", {"ahomeBTTrazo"}, "MainMenu"},
        {"Tracing", {"BTSiguientetres"}, "MatchDraw"},
        {"MatchDraw", {"ahomeBTPra"}, "MainMenu"},
        {"MatchDraw", {"BTSiguientecuatro"}, "Balloons"},
        {"Balloons", {"ahomeBTGlobos"}, "MainMenu"},
        {"Balloons", {"BTSiguienteCinco"}, "Airplane"},
        {"Airplane", {"ahomeBTAvion"}, "MainMenu"},
        {"Airplane", {"BTSiguienteseis"}, "Memory1"},
        {"Airplane", {"BTAtrasseis"}, "Balloons"},
        {"Memory1", {"ahomeBTMemoria"}, "MainMenu"},
        {"Memory1", {"MasMemoriaBT"}, "Memory2"},
        {"Memory1", {"BTSiguienteOcho"}, "Puzzle"},
        {"Memory2", {"BTAtrasnueve"}, "Memory1"},
        {"Memory2", {"BTSiguienteNueve"}, "Puzzle"},
        {"Puzzle", {"ahomeROMPEBT"}, "MainMenu"},
        {"SlideVowel", {"aHomedesdenew"}, "MainMenu"},
        {"SlideVowel", {"BTSiguienteMarco"}, "Coloring"},
    };
    return w;
}

// Every screen a child can stand on; the soak must see each of them.
inline const std::vector<std::string>& screens() {
    static const std::vector<std::string> s = {"StyleSelect", "Settings",  "MainMenu", "Learn",   "Coloring",
                                               "Tracing",     "MatchDraw", "Balloons", "Airplane", "Memory1",
                                               "Memory2",     "Puzzle",    "SlideVowel"};
    return s;
}

// The screens reached only by finishing a game: the stretches a solved puzzle plays into.
inline bool finishOnly(const std::string& s) { return s == "PuzzleSolved" || s == "ResetRelay"; }

// Every screen the soak must see: those, and the ones only a finished game leads to.
inline const std::vector<std::string>& required() {
    static std::vector<std::string> r = [] {
        auto all = screens();
        all.push_back("PuzzleSolved");
        all.push_back("ResetRelay");
        return all;
    }();
    return r;
}

// The shortest road from one screen to another; empty when there is none or no need.
inline std::vector<const Way*> road(const std::string& from, const std::string& to) {
    std::map<std::string, const Way*> came;  // screen -> the way that reached it
    std::deque<std::string> open{from};
    std::set<std::string> seen{from};
    while (!open.empty()) {
        std::string at = open.front();
        open.pop_front();
        if (at == to) {
            std::vector<const Way*> r;
            for (std::string s = to; s != from; s = came[s]->from) r.insert(r.begin(), came[s]);
            return r;
        }
        for (auto& w : ways()) {
            if (at != w.from || seen.count(w.to)) continue;
            seen.insert(w.to);
            came[w.to] = &w;
            open.push_back(w.to);
        }
    }
    return {};
}

inline const Way* firstWay(const std::string& from, const std::string& to) {
    auto r = road(from, to);
    return r.empty() ? nullptr : r.front();
}

}  // namespace soak
