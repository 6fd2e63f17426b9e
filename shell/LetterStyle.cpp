// SPDX-License-Identifier: GPL-3.0-or-later
#include "LetterStyle.hpp"

#include "Main.hpp"
#include "engine/scene/Fault.hpp"

namespace vocales {

namespace {
using F = StyleForm;
using T = StyleTiming;

// Styles: 1 joined-up lower case, 2 print capitals, 3 print lower case, 4 joined-up capitals.
constexpr LetterClip kClips[] = {
    // The colouring pages
    {"AMoldeParaColorearMC_282", F::HideAll, T::Frame1,
     {{{"ACartaColorearMC"}, {"AmayusColor"}, {"AmoldeColorearMC"}, {"ACartaMayusColorearMC"}}}},
    {"EColorearMoldeMC_268", F::HideAll, T::Frame1,
     {{{"eCartaColorearMC"}, {"EMayusColorearMC"}, {"EColorearMoldeMC"}, {"eCartaMayusColorearMC"}}}},
    {"iMoldeColorearMC_253", F::HideAll, T::Frame1,
     {{{"IColorearMoldeMC", "IColorearMoldePuntoMC"},
       {"iMayuscolorearMC"},
       {"ipalitocolorearMC", "ipuntocolorearMC"},
       {"IcartaMayusColorearMC"}}}},
    {"oMoldeColorearMC_236", F::HideAll, T::Frame1,
     {{{"oLcartaColorearMC"}, {"omoldevocolorearmc"}, {"omoldevocolorearmc"}, {"oLcartaMayusColorearMC"}}}},
    {"UMoldeColorMC_212", F::HideAll, T::Frame1,
     {{{"UCartaColorearMC"}, {"UMayusCoMC"}, {"UMoldeCoMC"}, {"UCartaMayusColorearMC"}}}},
    // The tracing backdrop
    {"fondodePractica_295", F::SetEach, T::Frame1,
     {{{"FondoCartaMinus"}, {"FondoMoldeMayus"}, {"FondoMoldeMinus"}, {"FondoCartaMayus"}}}},
    // Match drawing
    {"apractica_68", F::SetEach, T::Frame1,
     {{{"aprcticaselectC"}, {"aprcticaselectMayus"}, {"AMoldePractMC"}, {"aprcticaselectCMayus"}}}},
    {"epractica_54", F::SetEach, T::Frame1,
     {{{"eprcticaselectC"}, {"eprcticaselectMayus"}, {"EMoldePractMC"}, {"eprcticaselectCMayus"}}}},
    {"ipracticanew_60", F::SetEach, T::Frame1,
     {{{"iprcticaselectC"}, {"iprcticaselectMayus"}, {"iMoldePractMC"}, {"iprcticaselectCMayus"}}}},
    {"opractica_72", F::SetEach, T::Frame1,
     {{{"oprcticaselectC"}, {"oprcticaselectMayus"}, {"OMoldepractMC"}, {"oprcticaselectCMayus"}}}},
    {"upractica_49", F::SetEach, T::Frame1,
     {{{"uprcticaselectC"}, {"uprcticaselectMayus"}, {"UpracticaModeMC"}, {"uprcticaselectCMayus"}}}},
    {"apractica_Transparente_336", F::SetEach, T::Frame1,
     {{{"acartaTrans"}, {"aMoldeMayusTrans"}, {"aMoldeTrans"}, {"acartamayusTrans"}}}},
    {"opractica_transparente_339", F::SetEach, T::Frame1,
     {{{"oprcticaselectC"}, {"oprcticaselectMayus"}, {"OMoldepractMC"}, {"oprcticaselectCMayus"}}}},
    // The aeroplane game: the birds' letter tiles, match drawing's letters on a card
    {"apracticaPajaroMC", F::SetEach, T::Frame1,
     {{{"aprcticaselectC"}, {"aprcticaselectMayus"}, {"AMoldePractMC"}, {"aprcticaselectCMayus"}}}},
    {"epracticaPajaroMC", F::SetEach, T::Frame1,
     {{{"eprcticaselectC"}, {"eprcticaselectMayus"}, {"EMoldePractMC"}, {"eprcticaselectCMayus"}}}},
    {"ipracticaPajaroMC", F::SetEach, T::Frame1,
     {{{"iprcticaselectC"}, {"iprcticaselectMayus"}, {"iMoldePractMC"}, {"iprcticaselectCMayus"}}}},
    {"opracticaPajaroMC", F::SetEach, T::Frame1,
     {{{"oprcticaselectC"}, {"oprcticaselectMayus"}, {"OMoldepractMC"}, {"oprcticaselectCMayus"}}}},
    {"upracticaPajaroMC", F::SetEach, T::Frame1,
     {{{"uprcticaselectC"}, {"uprcticaselectMayus"}, {"UpracticaModeMC"}, {"uprcticaselectCMayus"}}}},
    // Slide-the-vowel: the movable vowels and their places
    {"VocalAselec_561", F::SetEach, T::Stop1Rule2, {{{"acartaBT"}, {"amayusculaBT"}, {"amoldeBT"}, {"aCartaMayusBT"}}}},
    {"VocalESelec_541", F::SetEach, T::Stop1Rule2, {{{"ecartaBT"}, {"emayusculaBT"}, {"emoldeBT"}, {"eCartaMayusBT"}}}},
    {"VocaliSelec_546", F::SetEach, T::Stop1Rule2, {{{"icartaBT"}, {"imayusculaBT"}, {"imoldeBT"}, {"icartaMayusBT"}}}},
    {"VocaloSelec_551", F::SetEach, T::Stop1Rule2, {{{"ocartaBT"}, {"omayusculaBT"}, {"omoldeBT"}, {"ocartaMayusBT"}}}},
    {"VocaluSelec_556", F::SetEach, T::Stop1Rule2, {{{"ucartaBT"}, {"umayusculaBT"}, {"umoldeBT"}, {"ucartamayusBT"}}}},
    {"VocalAselectTRANPARENTE_536", F::SetEach, T::StopRule1,
     {{{"acartaTRANSPARENTE"}, {"amayusculaTRANSPARENTE"}, {"amoldeTRANSPARENTE"}, {"acartaMayusTRANSPARENTE"}}}},
    {"VocalESelectTRANPARENTE_537", F::SetEach, T::StopRule1,
     {{{"ecartaTRANSPARENTE"}, {"emayusculaTRANSPARENTE"}, {"emoldeTRANSPARENTE"}, {"ecartaMayusTRANSPARENTE"}}}},
    {"VocaliSelectTRANPARENTE_538", F::SetEach, T::StopRule1,
     {{{"icartaTRANSPARENTE"}, {"imayusculaTRANSPARENTE"}, {"imoldeTRANSPARENTE"}, {"icartaMayusTRANSPARENTE"}}}},
    {"VocaloSelectTRANPARENTE_539", F::SetEach, T::StopRule1,
     {{{"ocartaTRANSPARENTE"}, {"omayusculaTRANSPARENTE"}, {"omoldeTRANSPARENTE"}, {"ocartaMayusTRANSPARENTE"}}}},
    {"VocaluSelectTRANPARENTE_540", F::SetEach, T::StopRule1,
     {{{"ucartaTRANSPARENTE"}, {"umayusculaTRANSPARENTE"}, {"umoldeTRANSPARENTE"}, {"ucartamayusTRANSPARENTE"}}}},
    // The puzzle's question: the answer vowels and the picture words
    {"VocalAselecRompe_526", F::SetEach, T::Frame1, {{{"acartaBT"}, {"amayusculaBT"}, {"amoldeBT"}, {"aCartaMayusBT"}}}},
    {"VocalESelecRompe_506", F::SetEach, T::Frame1, {{{"ecartaBT"}, {"emayusculaBT"}, {"emoldeBT"}, {"eCartaMayusBT"}}}},
    {"VocaliSelecRompe_511", F::SetEach, T::Frame1, {{{"icartaBT"}, {"imayusculaBT"}, {"imoldeBT"}, {"icartaMayusBT"}}}},
    {"VocaloSelecRompe_516", F::SetEach, T::Frame1, {{{"ocartaBT"}, {"omayusculaBT"}, {"omoldeBT"}, {"ocartaMayusBT"}}}},
    {"VocaluSelecRompe_521", F::SetEach, T::Frame1, {{{"ucartaBT"}, {"umayusculaBT"}, {"umoldeBT"}, {"ucartamayusBT"}}}},
    {"aviontextRompe_481", F::SetEach, T::Frame1,
     {{{"TextoAvionCarta"}, {"TextoAvionMoldeMayus"}, {"TextoAvionMoldeMinus"}, {"TextoAvionCartaMayus"}}}},
    {"textEstrellaRompe_486", F::SetEach, T::Frame1,
     {{{"TextoEstrellaCarta"}, {"TextoEstrellaMoldeMayus"}, {"TextoEstrellaMoldeMinus"}, {"TextoEstrellaCartaMayus"}}}},
    {"textIslaRompe_491", F::SetEach, T::Frame1,
     {{{"TextoIslaCarta"}, {"TextoIslaMoldeMayus"}, {"TextoIslaMoldeMinus"}, {"TextoIslaCartaMayus"}}}},
    {"textcartaOsoRompe_496", F::SetEach, T::Frame1,
     {{{"TextoOsoCarta"}, {"TextoOsoMoldeMayus"}, {"TextoOsoMoldeMinus"}, {"TextoOsoCartaMayus"}}}},
    {"texcartaUvasRompe_501", F::SetEach, T::Frame1,
     {{{"TextoUvasCarta"}, {"TextoUvasMoldeMayus"}, {"TextoUvasMoldeMinus"}, {"TextoUvasCartaMayus"}}}},
};

// Finds a letter child that has to exist: a name in kClips that the clip lacks throws a fault
// giving both class and child, so a mismatch between table and artwork does not pass as a blank
// letter.
eng::Node& variant(eng::Node& clip, const LetterClip& c, const char* name) {
    eng::Node* n = clip.child(name);
    if (!n) throw eng::LookupFault(std::string("the letter clip ") + c.className + " has no \"" + name + "\"");
    return *n;
}

// A letter child and, on a colouring page, its outline twin and the seam between them (the
// i's dot has neither).
void setShown(eng::Node& clip, const LetterClip& c, const char* name, bool shown) {
    // The letter child goes through variant(), so its absence throws; the twins are looked up
    // directly and skipped when absent. For "AmayusColor" they are "AmayusColorMarco" and
    // "AmayusColorCostura", and they take the letter's own visibility.
    variant(clip, c, name).visible = shown;
    // HideAll also serves as the mark of a colouring page: in kClips just the five colouring rows
    // have it.
    if (c.form == F::HideAll)
        for (const char* twin : {"Marco", "Costura"})
            if (eng::Node* n = clip.child(std::string(name) + twin)) n->visible = shown;
}
}  // namespace

std::span<const LetterClip> letterClips() { return kClips; }

// Compares the text of the names, not their addresses. `className` must not be null; a class
// without a row gives nullptr. The row returned lies in the static table, so the pointer stays
// valid for the whole run.
const LetterClip* letterClip(const char* className) {
    for (auto& c : kClips)
        if (std::string_view(c.className) == className) return &c;
    return nullptr;
}

// Works from the row and the style alone, without the store. On "apractica_68" style 3 leaves
// "AMoldePractMC" visible and hides the other three; style 0 changes nothing there, while on
// "AMoldeParaColorearMC_282" it hides all four letters.
void LetterStyles::show(eng::Node& clip, const LetterClip& c, std::optional<int> style) {
    bool known = style && *style >= 1 && *style <= 4;
    // This return has to come before the hiding below, or a SetEach clip with no usable style
    // would lose the children it was placed with.
    if (!known && c.form == F::SetEach) return;
    // Hide every variant first, then show the chosen one: the O page's print o serves two styles.
    for (auto& names : c.variants)
        for (const char* n : names)
            if (n) setShown(clip, c, n, false);
    // Only a HideAll clip gets here without a usable style. Its letters are hidden by now, and
    // returning keeps an empty or out-of-range style from being used as an index.
    if (!known) return;
    // Styles count from 1 and the array from 0: style 3 on the i's colouring page reads
    // variants[2], "ipalitocolorearMC" and "ipuntocolorearMC", and shows both. A letter of one
    // child has null in the second place, hence the test.
    for (const char* n : c.variants[size_t(*style - 1)])
        if (n) setShown(clip, c, n, true);
}

void LetterStyles::apply(eng::Node& clip, const LetterClip& c) {
    // Each clip reads the store itself, so a style picked a moment ago shows at once.
    auto datos = m_.stores.open("DatosUser");
    // A store without a number under "tipoletra" gives nullopt, which show() handles like a value
    // outside 1 to 4.
    show(clip, c, datos->getInt("tipoletra"));
}

// Main's constructor calls this before start(). Nothing is styled here: each table row registers a
// callback for its class, and the callback gives a clip its own frame steps, which call apply()
// when they run.
void LetterStyles::attach() {
    for (const LetterClip& c : kClips) {
        // The callbacks outlive this loop, so they hold a pointer into the static table. They also
        // hold `this`, so the LetterStyles object must stay in place as long as clips can be made
        // or played.
        const LetterClip* row = &c;
        m_.stage.layout().onMake(c.className, [this, row](eng::Node& clip) {
            switch (row->timing) {
                case T::Frame1:
                    // The stored step works on the node it is handed and does not keep the
                    // callback's `clip` reference.
                    clip.addStep(1, "styleRule", [this, row](eng::Node& n) { apply(n, *row); });
                    break;
                case T::StopRule1:
                    // One step does both, so the clip rests on frame 1 with its variant already
                    // chosen.
                    clip.addStep(1, "styleRule", [this, row](eng::Node& n) {
                        n.stop();
                        apply(n, *row);
                    });
                    break;
                case T::Stop1Rule2:
                    // While "VocalAselec_561" rests on frame 1 its children keep the visibility
                    // they were placed with. The store is read on reaching frame 2, so a style
                    // changed during the wait still counts.
                    clip.addStep(1, "styleRest", [](eng::Node& n) { n.stop(); });
                    clip.addStep(2, "styleRule", [this, row](eng::Node& n) { apply(n, *row); });
                    break;
            }
        });
    }
}

}  // namespace vocales
