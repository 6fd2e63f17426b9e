// The letter style: every letter and word clip shows only the variant child of the style the
// child picked, reading the stored style itself each time its rule runs.
#pragma once

namespace vocales {

class Main;

class LetterStyles {
public:
    explicit LetterStyles(Main& m) : m_(m) {}
    // Attaches the style rule to every letter and word clip class of the layout.
    void attach();

private:
    Main& m_;
};

}  // namespace vocales
