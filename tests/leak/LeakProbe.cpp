// SPDX-License-Identifier: GPL-3.0-or-later
// Leaks on purpose, after playing a whole game (fonts, art, stores): the sanitized programs
// must report it. A suppression broad enough to hide our own leaks would fail this.
#include "app/Game.hpp"

namespace {

// Out of line, so that no copy of the pointer stays behind in main's frame.
[[gnu::noinline]] void forgetANode(vocales::Game& game) {
    auto* node = new eng::Node("forgotten");
    node->name += game.stage.root().name;
}

}  // namespace

int main() {
    vocales::GameOptions opt;
    opt.assetsDir = ASSETS;
    vocales::Game game(opt);
    game.start();
    for (int i = 0; i < 30; ++i) game.stage.tick();
    forgetANode(game);
    return 0;
}
