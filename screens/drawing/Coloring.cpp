// SPDX-License-Identifier: GPL-3.0-or-later
#include "Coloring.hpp"

#include <array>
#include <initializer_list>

#include "engine/draw/Render.hpp"
#include "engine/draw/Sampling.hpp"
#include "screens/drawing/DrawingTools.hpp"
#include "engine/scene/Fault.hpp"
#include "shell/Main.hpp"

namespace vocales {

namespace {

// One page of the book, the row this screen is built from: setUp() binds the button to showPage()
// and each named part to starOnClickCOL(), and declare() lists the same names. A new part needs
// only its name here and a clip of that name somewhere inside the page's clip.
struct Page {
    const char* clip;
    const char* button;
    const char* handler;
    Snd sound;
    std::initializer_list<const char*> parts;  // every part a tap fills: letters, then the picture
};

// In the order a e i o u; the index is the number showPage() takes.
const std::array<Page, 5> kPages{{
    {"AParaColorearMC", "AColorBT", "onTouchAColorBT", Snd::ASonido,
     {"ACartaColorearMC", "AmayusColor", "AmoldeColorearMC", "ACartaMayusColorearMC",  //
      "bolaMC", "cuerpoaMC", "alaavmc", "aladosavionmc"}},
    {"EParaColorearMC", "EColorBT", "onTouchEColorBT", Snd::ESonido,
     {"eCartaColorearMC", "EMayusColorearMC", "EColorearMoldeMC", "eCartaMayusColorearMC",  //
      "EstrellaParte1MC", "EstrellaParte2MC", "EstrellaParte3MC", "EstrellaParte4MC", "EstrellaParte5MC",
      "EstrellaParte6MC"}},
    {"IParaColorearMC", "IColorBT", "onTouchIColorBT", Snd::ISonido,
     {"IColorearMoldeMC", "IColorearMoldePuntoMC", "iMayuscolorearMC", "ipalitocolorearMC", "ipuntocolorearMC",
      "IcartaMayusColorearMC",  //
      "islaParte1MC", "islaParte2MC", "islaParte3MC", "islaParte4MC"}},
    {"OParaColorearMC", "OColorBT", "onTouchOColorBT", Snd::OSonido,
     {"oLcartaColorearMC", "omoldevocolorearmc", "oLcartaMayusColorearMC",  //
      "osoPart1ColorMC", "osoPart2ColorMC", "osoPart3ColorMC", "osoPart4ColorMC", "osoPart5ColorMC",
      "osoPart6ColorMC", "osoPart7ColorMC", "osoPart8ColorMC", "osoPart9ColorMC", "osoPart10ColorMC",
      "osoPart11ColorMC", "osoPart12ColorMC", "osoPart13ColorMC", "osoPart14ColorMC", "osoPart15ColorMC",
      "osoPart16ColorMC"}},
    {"UParaColorearMC", "UColorBT", "onTouchUColorBT", Snd::USonido,
     {"UCartaColorearMC", "UMayusCoMC", "UMoldeCoMC", "UCartaMayusColorearMC",  //
      "UPart1uvaColorMC", "UPart2uvaColorMC", "UPart3uvaColorMC", "UPart4uvaColorMC", "UPart5uvaColorMC",
      "UPart6uvaColorMC", "UPart7uvaColorMC", "UPart8uvaColorMC", "UPart9uvaColorMC", "UPart10uvaColorMC",
      "UPart11uvaColorMC", "UPart12uvaColorMC", "UPart13uvaColorMC", "UPart14uvaColorMC", "UPart15uvaColorMC"}},
}};

// Only names: the paint a swatch gives is read from the swatch itself at the tapped point.
constexpr std::array<const char*, 8> kSwatches{"c1COL", "c2COL", "c3COL", "c4COL",
                                               "c5COL", "c6COL", "c7COL", "c8COL"};

// The deepest shown clip of `n` painted under the point (n itself if none of its clips is).
eng::Node& innermostAt(eng::Node& n, eng::Point p) {
    // Tried from the last child to the first, so where two overlap the later one wins. The search
    // then goes down into that child alone and does not come back to its siblings.
    for (auto it = n.children().rbegin(); it != n.children().rend(); ++it) {
        eng::Node& c = **it;
        if (c.visible && eng::paintedAt(c, p)) return innermostAt(c, p);
    }
    return n;
}

}  // namespace

void Coloring::declare(std::vector<std::string>& n) const {
    for (auto& page : kPages) {
        n.insert(n.end(), {page.clip, page.button});
        for (const char* part : page.parts) n.push_back(part);
    }
    n.insert(n.end(), kSwatches.begin(), kSwatches.end());
    n.insert(n.end(), {"ahomeBT", "BTAtrastres", "BTSiguientedos", "SelectColorMCCOL"});
}

void Coloring::setUp() {
    m_.stage.timeline().stop();
    // Starts at 1, leaving the first page, the a, as it stands.
    for (size_t i = 1; i < kPages.size(); ++i) m_.get(kPages[i].clip).visible = false;
    m_.exits({
        {"ahomeBT", "onTouchahome", Screen::MainMenu},
        {"BTAtrastres", "onTouchAtrastres", Screen::Learn},
        {"BTSiguientedos", "onTouchSiguientedos", Screen::Tracing},
    });
    for (size_t i = 0; i < kPages.size(); ++i) {
        int v = int(i);
        m_.onPress(kPages[i].button, kPages[i].handler, [this, v] { showPage(v); });
    }
    currentColorCOL = kDefaultColour;
    for (const char* name : kSwatches) {
        eng::Node* sw = &m_.get(name);
        sw->bind(eng::Action::Tap, "setCurrentColorCOL",
                 [this, sw](const eng::Pointer& p) { setCurrentColorCOL(*sw, p.stage); });
    }
    for (auto& page : kPages) {
        eng::Node& clip = m_.get(page.clip);
        for (const char* name : page.parts) {
            // Looked for inside the page's own clip. A part missing from the layout stops the
            // screen here, with the page and the part named in the message, instead of showing up
            // later as a tap that does nothing.
            eng::Node* part = clip.findDeep(name);
            if (!part) throw eng::LookupFault(std::string("the colouring page ") + page.clip + " has no \"" + name + "\"");
            part->bind(eng::Action::Tap, "starOnClickCOL",
                       [this, part](const eng::Pointer& p) { starOnClickCOL(*part, p.stage); });
        }
    }
}

// vowel is an index into kPages and must be 0 to 4. With 3, pages 0, 1, 2 and 4 are hidden, the o
// page is shown and its sound plays. Tints are not touched, so turning the pages does not wipe
// their paint.
void Coloring::showPage(int vowel) {
    for (size_t i = 0; i < kPages.size(); ++i)
        if (int(i) != vowel) m_.get(kPages[i].clip).visible = false;
    m_.get(kPages[size_t(vowel)].clip).visible = true;
    m_.sounds.play(kPages[size_t(vowel)].sound);
}

void Coloring::setCurrentColorCOL(eng::Node& swatch, eng::Point p) {
    currentColorCOL = GetColor(swatch, p);
    m_.get("SelectColorMCCOL").tint = eng::colourValue(currentColorCOL);
}

// The handler is bound to a listed part, but the fill goes to the innermost clip under the finger,
// so a part made of nested clips is coloured clip by clip.
void Coloring::starOnClickCOL(eng::Node& part, eng::Point p) {
    eng::Node& target = innermostAt(part, p);
    // Black is the art's own outline, or a point outside what the part draws: no fill.
    if (GetColor(target, p) == "0") return;
    // The seam below is sought beside this clip, by its name plus Costura: for AmayusColor, a
    // sibling called AmayusColorCostura. Without a parent or such a sibling, only the clip itself
    // is tinted.
    target.tint = eng::colourValue(currentColorCOL);
    // A letter's seam, under the room left between it and its outline, takes its colour too.
    if (eng::Node* seam = target.parent() ? target.parent()->child(target.name + "Costura") : nullptr)
        seam->tint = target.tint;
}

}  // namespace vocales
