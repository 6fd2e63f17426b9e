#include "Finish.hpp"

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

}  // namespace

const std::vector<Finish>& finishes() {
    static const std::vector<Finish> f = {
        {"Memory1", "Memory1 won", pairs(vocales::memory::kCards1, "ReiniciarMemoriaBT")},
        {"Memory2", "Memory2 won", pairs(vocales::memory::kCards2, "ReiniciarMemoriaN2BT")},
        {"Balloons", "Balloons won", balloons()},
        {"Tracing", "Tracing won", tracing()},
        {"MatchDraw", "MatchDraw won", matching()},
    };
    return f;
}

}  // namespace soak
