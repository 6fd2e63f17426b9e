// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tracing.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/scene/Stage.hpp"
#include "shell/Main.hpp"

namespace vocales {

namespace {

// An approved letter's body: the art's pale body, in green.
constexpr uint32_t kApprovedGreen = 0x5CC26B;
// Indexed by CheckpointSet::vowel, so the order must stay a, e, i, o, u: vowel 3 takes letraO.
const char* const kLetterBodies[] = {"letraA", "letraE", "letraI", "letraO", "letraU"};

ToolNames toolNames() {
    ToolNames n;
    n.suffix = "Dib";
    n.colourSuffix = "DIB";
    n.swatches = {"c1DIB", "c2DIB", "c3DIB", "c4DIB", "c5DIB", "c6DIB", "c7DIB", "c8DIB"};
    n.indicator = "SelectColorMCDIB";
    n.stepper = "nsDib";
    n.picker = "cpDib";
    n.drawButton = "drawBtnDib";
    n.eraseButton = "eraseAllBtnDib";
    // checkpointTests compares the box of PuntodeToque with the checkpoints, so it has to be among
    // the clips that follow the finger.
    n.markers = {"PuntoMC", "PuntodeToque"};
    return n;
}

}  // namespace

Tracing::Tracing(Main& m)
    : m_(m), tools_(m, &Main::shapesDib, toolNames(), [this] {
          ToolHooks h;
          h.moved = [this](eng::Point) { checkpointTests(); };
          // Looks and flags go back together; a letter whose flags alone were cleared would stay
          // green without being approved.
          h.erased = [this] {
              reiniciarTrazo();
              RestablecerpuntosdeTqueTrazo();
          };
          h.volumeOnEveryMove = true;
          h.drawButtonClears = false;
          return h;
      }()),
      touch_(m, "PuntodeToque"),
      win_(m, "GANOPracticaMC") {
    for (size_t i = 0; i < kCheckpointSets.size(); ++i) {
        const CheckpointSet& s = kCheckpointSets[i];
        std::string bg = std::string("FondosparaPractica.") + s.background + ".";
        SetClips& c = clips_[i];
        // Clip k lands at index k - 1. For set 5 and k = 3 the path is
        // FondosparaPractica.FondoMoldeMayus.PIAMM3.
        for (int k = 1; k <= s.count; ++k) c.checkpoints.emplace_back(m, bg + checkpointName(s, k));
        c.instruction = {m, bg + s.instruction};
        c.letter = {m, bg + kLetterBodies[s.vowel]};
    }
}

// Lists the clips of all twenty sets, since the style is read anew at each test and any set may be
// needed.
void Tracing::declare(std::vector<std::string>& n) const {
    tools_.declare(n);
    for (const SetClips& c : clips_) {
        for (const NodeRef& cp : c.checkpoints) n.push_back(cp.name());
        n.insert(n.end(), {c.instruction.name(), c.letter.name()});
    }
    n.insert(n.end(), {touch_.name(), win_.name(), "ahomeBTTrazo", "BTAtrascuatro", "BTSiguientetres"});
}

void Tracing::setUp() {
    tools_.attachControls();
    m_.exits({{"ahomeBTTrazo", "onTouchahomepracTrazo", Screen::MainMenu},
              {"BTAtrascuatro", "onTouchAtrascuatro", Screen::Coloring},
              {"BTSiguientetres", "onTouchSiguientetres", Screen::MatchDraw}},
             [this] { leave(); });
    m_.stage.timeline().stop();
    m_.stage.setTouchPointMode(true);
    tools_.bindSwatches();
    m_.stage.root().addAt(m_.shapesDib, 0);  // everything on the screen is drawn over the lines
    tools_.artist();
    tools_.bindControls();

}

// Read from the store at each call, not kept. A missing value or one outside 1 to 4, such as 0 or
// 5, gives nullopt, and the callers then leave the sets alone.
std::optional<int> Tracing::style() const {
    auto v = m_.Datos->getInt("tipoletra");
    if (v && *v >= 1 && *v <= 4) return v;
    return std::nullopt;
}

// Runs at each move and only adds: a touched flag stays set until a reset, so the checkpoints can
// be met in any order and over several strokes.
void Tracing::checkpointTests() {
    auto st = style();
    if (!st) return;
    for (size_t i = 0; i < kCheckpointSets.size(); ++i) {
        const CheckpointSet& s = kCheckpointSets[i];
        if (s.style != *st) continue;
        const auto& cps = clips_[i].checkpoints;
        for (int k = 1; k <= s.count; ++k) {
            bool& touched = progress.touchedFlag(i, k);
            if (!touched && eng::boundsOverlap(*touch_, *cps[size_t(k - 1)])) touched = true;
        }
        // The approved flag lets the praise through once; without it each later move would approve
        // the finished letter again.
        if (!progress.approved[i] && progress.allTouched(i)) approve(i);
    }
}

void Tracing::approve(size_t i) {
    const CheckpointSet& s = kCheckpointSets[i];
    progress.approved[i] = true;
    // Has to be set before GanoPractica(), which reads it; the fifth vowel would otherwise not
    // bring the win.
    progress.vowelApproved[size_t(s.vowel)] = true;
    GanoPractica();
    m_.sounds.SonidoAprobacion();
    clips_[i].instruction->visible = false;
    clips_[i].letter->tint = kApprovedGreen;  // seen at once, with the praise
}

// Goes by vowel, not by set, so the same five flags decide whichever style is in use.
void Tracing::GanoPractica() {
    bool all = std::all_of(progress.vowelApproved.begin(), progress.vowelApproved.end(), [](bool b) { return b; });
    if (all) win_->gotoAndPlay(2);
}

// Undoes what approve() did to the clips; the flags are left to RestablecerpuntosdeTqueTrazo().
void Tracing::reiniciarTrazo() {
    auto st = style();
    if (!st) return;
    for (size_t i = 0; i < kCheckpointSets.size(); ++i) {
        if (kCheckpointSets[i].style != *st) continue;
        clips_[i].instruction->visible = true;
        clips_[i].letter->tint.reset();
    }
}

void Tracing::RestablecerpuntosdeTqueTrazo() {
    // The styles share these flags, so they are cleared before the style check, even when no valid
    // style is stored.
    progress.vowelApproved.fill(false);
    auto st = style();
    if (!st) return;
    for (size_t i = 0; i < kCheckpointSets.size(); ++i) {
        if (kCheckpointSets[i].style != *st) continue;
        progress.approved[i] = false;
        for (int k = 1; k <= kCheckpointSets[i].count; ++k) progress.touchedFlag(i, k) = false;
    }
}

void Tracing::leave() {
    RestablecerpuntosdeTqueTrazo();
    // The reset clears the stored style's sets; a store changed behind our back during the visit
    // must not leave another style's flags set for the next one.
    progress = {};
    tools_.stop();
}

}  // namespace vocales
