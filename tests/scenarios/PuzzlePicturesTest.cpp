// SPDX-License-Identifier: GPL-3.0-or-later
// The cut of the puzzle pictures: the nine pieces of every puzzle, placed at their snap
// positions, draw exactly the picture drawn whole; loose at their starts, each lies whole on
// the stage and clear of the board.
#include <cairo.h>

#include "PuzzleBoard.hpp"
#include "tests/Pixels.hpp"

using vocales::test::Live;

namespace {

// A stage-sized picture in a colour no puzzle uses, so a gap shows.
vocales::test::Picture blank() {
    vocales::test::Picture p(800, 480, CAIRO_FORMAT_RGB24);
    cairo_t* cr = cairo_create(p.surface());
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return p;
}

}  // namespace

TEST(PuzzlePictures, NinePiecesAtTheirSnapsMakeTheWholePictureAndLieClearWhenLoose) {
    Live live;
    eng::Layout& layout = live.game->layout;
    const eng::Point snap[] = {{39, 96}, {109, 96}, {212, 96}, {39, 162}, {109, 159},
                               {213, 196}, {39, 299}, {142, 299}, {247, 263}};
    const eng::Point start[] = {{562, 253}, {508, 179}, {495, 263}, {647, 91}, {380, 179},
                                {478, 94}, {391, 299}, {640, 298}, {395, 96}};
    const eng::Rect board = eng::Rect::of(39, 96, 339, 396);
    const double trayRight = 353;  // the wooden frame round the board
    for (int n = 1; n <= 10; ++n) {
        std::string file = "puzzle/rompe" + std::to_string(n) + ".svg";
        auto root = std::make_shared<eng::Node>("raiz");
        for (int k = 1; k <= 9; ++k) {
            auto piece = layout.makeSymbol("PiezaRompe" + std::to_string(n) + "_" + std::to_string(k), "p", 0);
            piece->x = start[k - 1].x;
            piece->y = start[k - 1].y;
            root->add(piece);
            eng::Rect loose = eng::stageBox(*piece);
            EXPECT_GE(loose.left, 0) << n << "/" << k;
            EXPECT_GE(loose.top, 0) << n << "/" << k;
            EXPECT_LE(loose.right, 800) << n << "/" << k;
            EXPECT_LE(loose.bottom, 480) << n << "/" << k;
            EXPECT_GT(loose.left, trayRight) << n << "/" << k;
            piece->x = snap[k - 1].x;
            piece->y = snap[k - 1].y;
            piece->gotoAndStop(2);
            eng::Rect placed = eng::stageBox(*piece);
            EXPECT_TRUE(placed.overlaps(board)) << n << "/" << k;
        }
        auto pieces = blank(), whole = blank();
        eng::Renderer r;
        cairo_t* cr = cairo_create(pieces.surface());
        r.paint(cr, *root);
        cairo_destroy(cr);
        auto entero = layout.art().art(file, "entero", {0, 0}, false);
        cr = cairo_create(whole.surface());
        entero->draw(cr);
        cairo_destroy(cr);
        // the mean channel difference over the board, and the share of its pixels off by more than 32
        auto d = vocales::test::compare(pieces, whole, 32, board);
        EXPECT_LT(d.mean, 0.5) << "puzzle " << n;
        EXPECT_LT(d.farShare, 0.0005) << "puzzle " << n;
    }
}
