// SPDX-License-Identifier: GPL-3.0-or-later
#include "Finish.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screens/dragdrop/PuzzlePieces.hpp"
#include "screens/drawing/TracingCheckpoints.hpp"
#include "screens/games/MemoryCards.hpp"

namespace soak {

namespace {

Step act(const std::string& verb, const std::string& name) { return {verb, name, "", 0, ""}; }
Step line(const std::string& l) { return {"", "", l, 0, ""}; }
Step won(const std::string& name, const std::string& want) { return {"won", name, "", 0, want}; }

// Turns up every pair in turn, waiting for each card to rest face up.
template <class Cards>
std::vector<Step> pairs(const Cards& cards, const char* restart) {
    std::vector<Step> s;
    for (size_t i = 0; i + 1 < cards.size(); i += 2) {
        s.push_back(act("tap", cards[i].touch));
        s.push_back(line("tick 6"));
        s.push_back(act("tap", cards[i + 1].touch));
        s.push_back(line("tick 3"));
    }
    s.push_back(line("tick 40"));
    s.push_back(won(restart, " visible=1 "));
    return s;
}

// Taps every balloon, round after round: only the sought vowel pops right, the rest change nothing.
std::vector<Step> balloons() {
    const char* buttons[] = {"GloboRojoBT",  "GloboAmarilloBT",  "GloboAzulBT",  "GloboCelesteBT",  "GloboNaranjaBT",
                             "GloboRojoBT1", "GloboAmarilloBT1", "GloboAzulBT1", "GloboCelesteBT1", "GloboNaranjaBT1"};
    std::vector<Step> s;
    for (int round = 0; round < 160; ++round) {
        for (const char* b : buttons) s.push_back(act("tap", b));
        s.push_back(line("tick 2"));
    }
    s.push_back(line("tick 60"));
    s.push_back(won("ReiniciarGlobos", " visible=1 "));
    return s;
}

// Traces each letter of the style shown through its checkpoints, in order.
std::vector<Step> tracing() {
    std::vector<Step> s;
    const char* backgrounds[] = {"FondoCartaMinus", "FondoMoldeMayus", "FondoMoldeMinus", "FondoCartaMayus"};
    for (int style = 1; style <= 4; ++style) {
        std::vector<Step> strokes;
        for (auto& set : vocales::kCheckpointSets) {
            if (set.style != style) continue;
            strokes.push_back(act("press", vocales::checkpointName(set, 1)));
            for (int k = 1; k <= set.count; ++k) strokes.push_back(act("move", vocales::checkpointName(set, k)));
            strokes.push_back(act("release", vocales::checkpointName(set, set.count)));
        }
        s.push_back({"if", std::string("FondosparaPractica.") + backgrounds[style - 1], "", int(strokes.size()), ""});
        s.insert(s.end(), strokes.begin(), strokes.end());
    }
    s.push_back(line("tick 2"));
    s.push_back(won("GANOPracticaMC", "! frame=1 "));
    return s;
}

// A line from each vowel to its picture.
std::vector<Step> matching() {
    const char* pairs[][2] = {{"apractica", "avionpractica"},
                              {"epractica", "estrellapractica"},
                              {"ipractica", "islapractica"},
                              {"opractica", "osopractica"},
                              {"upractica", "uvaspractica"}};
    std::vector<Step> s;
    for (auto& p : pairs) {
        s.push_back(act("press", p[0]));
        s.push_back(act("move", p[1]));
        s.push_back(act("release", p[1]));
    }
    s.push_back(line("tick 2"));
    s.push_back(won("GANOUNEMC", "! frame=1 "));
    return s;
}

// What a dump line says of one field, as a number; NaN when it is not there.
double field(const Looks& looks, const std::string& name, const char* key) {
    auto it = looks.find(name);
    if (it == looks.end()) return NAN;
    auto at = it->second.find(std::string(" ") + key + "=");
    if (at == std::string::npos) return NAN;
    return std::atof(it->second.c_str() + at + std::strlen(key) + 2);
}
bool shown(const Looks& looks, const std::string& name) {
    auto it = looks.find(name);
    return it != looks.end() && it->second.find(" visible=1 ") != std::string::npos;
}

// The aeroplane: find the letter sought in the bar, find the bird that carries it while it is
// still on its way down, and steer under it. Decides again every few ticks.
Step flyThink(int left) {
    static const char* vowels = "AEIOU";
    static const char* tiles[] = {"apractica", "epractica", "ipractica", "opractica", "upractica"};
    std::vector<std::string> look = {"BuscarLetrasMC", "toqueVuelodeAvion", "ReiniciarAvionBT"};
    for (int s = 1; s <= 4; ++s)
        for (int v = 0; v < 5; ++v) look.push_back(std::string(1, vowels[v]) + "Buscar" + std::to_string(s));
    for (int b = 1; b <= 5; ++b) {
        std::string bird = "Pajaro" + std::to_string(b);
        look.push_back(bird);
        look.push_back("NuevoPajaro" + std::to_string(b));
        for (auto* t : tiles) look.push_back(bird + "." + t);
        look.push_back(bird + ".pajaro");
    }
    Step st{"think", "", "", 0, "", look, {}};
    st.think = [left](const Looks& l) -> std::vector<Step> {
        if (shown(l, "ReiniciarAvionBT") || left <= 0) return {won("ReiniciarAvionBT", " visible=1 ")};
        double mf = field(l, "BuscarLetrasMC", "frame");
        int slot = mf <= 9 ? 0 : mf <= 24 ? 1 : mf <= 44 ? 2 : mf <= 60 ? 3 : -1;
        int sought = -1;
        for (int v = 0; slot >= 0 && v < 5; ++v)
            if (shown(l, std::string(1, vowels[v]) + "Buscar" + std::to_string(slot + 1))) sought = v;
        auto bird = [](int b) { return "Pajaro" + std::to_string(b); };
        int best = -1;
        for (int b = 1; sought >= 0 && b <= 5; ++b) {
            double f = field(l, bird(b), "frame");
            if (shown(l, bird(b) + "." + tiles[sought]) && f <= 40 && (best < 0 || f > field(l, bird(best), "frame")))
                best = b;
        }
        std::vector<Step> next;
        auto x = [&](const std::string& name) {
            auto it = l.find(name);
            double px = NAN, py = NAN;
            if (it != l.end()) {
                auto at = it->second.find(" point=");
                if (at != std::string::npos) std::sscanf(it->second.c_str() + at + 7, "%lf,%lf", &px, &py);
            }
            return px;
        };
        // With nothing to catch, keep out from under an owl that is on its way down.
        double planeX = x("toqueVuelodeAvion");
        auto owl = [&](int b) { return shown(l, bird(b) + ".pajaro") && field(l, bird(b), "frame") <= 44; };
        if (best < 0) {
            int lane = 1;
            for (int b = 2; b <= 5; ++b)
                if (std::abs(x("NuevoPajaro" + std::to_string(b)) - planeX) <
                    std::abs(x("NuevoPajaro" + std::to_string(lane)) - planeX))
                    lane = b;
            if (owl(lane))
                for (int d = 1; d <= 4 && best < 0; ++d)
                    for (int b : {lane - d, lane + d})
                        if (best < 0 && b >= 1 && b <= 5 && !owl(b)) best = b;
        }
        double dx = best < 0 ? 0 : x("NuevoPajaro" + std::to_string(best)) - planeX;
        if (std::isfinite(dx) && std::abs(dx) >= 15) {
            const char* pad = dx > 0 ? "vueloRIBT" : "vueloIZQBT";
            next.push_back(act("press", pad));
            next.push_back(line("tick " + std::to_string(std::min(6, int(std::ceil(std::abs(dx) / 20))))));
            next.push_back(act("release", pad));
        }
        next.push_back(line("tick 2"));
        next.push_back(flyThink(left - 1));
        return next;
    };
    return st;
}

// A drag by the pointer from one stage point to another, in steps of at most 10.
void dragLines(std::vector<Step>& out, double x0, double y0, double x1, double y1) {
    char b[96];
    std::snprintf(b, sizeof b, "press %.3f %.3f", x0, y0);
    out.push_back(line(b));
    int n = std::max(1, int(std::ceil(std::hypot(x1 - x0, y1 - y0) / 10)));
    for (int i = 1; i <= n; ++i) {
        std::snprintf(b, sizeof b, "move %.3f %.3f", x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n);
        out.push_back(line(b));
    }
    std::snprintf(b, sizeof b, "release %.3f %.3f", x1, y1);
    out.push_back(line(b));
}

double pointOf(const Looks& l, const std::string& name, int axis) {
    auto it = l.find(name);
    double p[2] = {NAN, NAN};
    if (it != l.end()) {
        auto at = it->second.find(" point=");
        if (at != std::string::npos) std::sscanf(it->second.c_str() + at + 7, "%lf,%lf", &p[0], &p[1]);
    }
    return p[axis];
}

// The puzzles: put each piece of the puzzle on the board where it belongs, then drag the vowel
// asked onto its place at the start of the word; ten times, to the finale.
Step answerThink(int left);
Step piecesThink(int left) {
    std::vector<std::string> look;
    for (int n = 1; n <= vocales::kPuzzles; ++n)
        for (int k = 1; k <= vocales::kPiecesPerPuzzle; ++k)
            look.push_back("Rompe" + std::to_string(n) + "MC" + std::to_string(k));
    Step st{"think", "", "", 0, "", look, {}};
    st.think = [left](const Looks& l) -> std::vector<Step> {
        std::vector<Step> next;
        for (int n = 1; n <= vocales::kPuzzles; ++n)
            for (int k = 1; k <= vocales::kPiecesPerPuzzle; ++k) {
                std::string piece = "Rompe" + std::to_string(n) + "MC" + std::to_string(k);
                const auto& row = vocales::kPieces[size_t(k - 1)];
                double x = field(l, piece, "x"), y = field(l, piece, "y");
                // waiting pieces stand left of the stage; placed ones stand on their snap
                if (!(x > -300) || (std::abs(x - row.snap.x) < 0.5 && std::abs(y - row.snap.y) < 0.5)) continue;
                double px = pointOf(l, piece, 0), py = pointOf(l, piece, 1);
                if (!std::isfinite(px)) continue;
                dragLines(next, px, py, px + row.snap.x - x, py + row.snap.y - y);
            }
        next.push_back(line("tick 2"));
        next.push_back(answerThink(left));
        return next;
    };
    return st;
}
Step answerThink(int left) {
    const char* vowels[] = {"A", "E", "I", "O", "U"};
    std::vector<std::string> look;
    for (auto* v : vowels) {
        look.push_back(std::string("Vocal") + v + "selectRompe");
        look.push_back(std::string("PuntodeToque") + v);
    }
    Step st{"think", "", "", 0, "", look, {}};
    st.think = [left, vowels](const Looks& l) -> std::vector<Step> {
        std::vector<Step> next;
        for (auto* v : vowels) {
            std::string target = std::string("PuntodeToque") + v, vowel = std::string("Vocal") + v + "selectRompe";
            if (!(field(l, target, "x") < 1500) || !shown(l, vowel)) continue;  // not asked
            dragLines(next, pointOf(l, vowel, 0), pointOf(l, vowel, 1), pointOf(l, target, 0), pointOf(l, target, 1));
        }
        // the solved stretch plays, then the next puzzle is laid out (or the finale plays)
        next.push_back(line("tick 14"));
        if (left > 1) next.push_back(piecesThink(left - 1));
        else {
            next.push_back(line("tick 100"));  // the finale, then the way back to the style screen
            next.push_back({"won", "", "", 0, "ResetRelay"});
        }
        return next;
    };
    return st;
}

}  // namespace

const std::vector<Finish>& finishes() {
    static const std::vector<Finish> f = {
        {"Memory1", "Memory1 won", pairs(vocales::memory::kCards1, "ReiniciarMemoriaBT")},
        {"Memory2", "Memory2 won", pairs(vocales::memory::kCards2, "ReiniciarMemoriaN2BT")},
        {"Balloons", "Balloons won", balloons()},
        {"Tracing", "Tracing won", tracing()},
        {"MatchDraw", "MatchDraw won", matching()},
        {"Airplane", "Airplane won", {flyThink(3000)}},
        {"Puzzle", "Puzzle won", {piecesThink(10)}},
    };
    return f;
}

}  // namespace soak
