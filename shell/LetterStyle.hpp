// SPDX-License-Identifier: GPL-3.0-or-later
// The letter style: every letter and word clip shows only the variant child of the style the
// child picked, reading the stored style itself each time its rule runs.
#pragma once
#include <array>
#include <optional>
#include <span>

namespace eng {
class Node;
}

namespace vocales {

class Main;

// How a clip treats a stored value outside 1 to 4: the colouring pages hide every letter
// (HideAll), every other clip leaves its children as placed (SetEach).
enum class StyleForm { HideAll, SetEach };
// When the rule runs: on frame 1; stopping on frame 1 and running there; or resting on frame 1
// as placed and running on frame 2, when the clip is played into view.
enum class StyleTiming { Frame1, StopRule1, Stop1Rule2 };

struct LetterClip {
    const char* className;
    StyleForm form;
    StyleTiming timing;
    // The children shown for styles 1 to 4 (an i of a colouring page shows its dot as a second
    // child). On a colouring page each letter child also has its outline twin, NAME + "Marco".
    std::array<std::array<const char*, 2>, 4> variants;
};

// Every letter and word clip class of the artwork.
std::span<const LetterClip> letterClips();
const LetterClip* letterClip(const char* className);

class LetterStyles {
public:
    explicit LetterStyles(Main& m) : m_(m) {}
    // Attaches the style rule to every letter and word clip class of the layout.
    void attach();
    // Shows the children of `style` in a clip of class `c` (nullopt: the store holds no number).
    static void show(eng::Node& clip, const LetterClip& c, std::optional<int> style);

private:
    void apply(eng::Node& clip, const LetterClip& c);
    Main& m_;
};

}  // namespace vocales
