// SPDX-License-Identifier: GPL-3.0-or-later
// The cut of the puzzle pictures: the nine pieces of every puzzle, placed at their snap
// positions, draw exactly the picture drawn whole; loose at their starts, each lies whole on
// the stage and clear of the board.
#include <cairo.h>

#include <cmath>

#include "PuzzleBoard.hpp"

using vocales::test::Live;

namespace {

cairo_surface_t* blank() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 1);  // a colour no picture uses, so a gap shows
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

// Mean channel difference over the board, and the share of its pixels off by more than 32.
std::pair<double, double> difference(cairo_surface_t* a, cairo_surface_t* b, eng::Rect area) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const unsigned char* p = cairo_image_surface_get_data(a);
    const unsigned char* q = cairo_image_surface_get_data(b);
    int stride = cairo_image_surface_get_stride(a);
    double sum = 0;
    long far = 0, n = 0;
    for (int y = int(area.top); y < int(area.bottom); ++y)
        for (int x = int(area.left); x < int(area.right); ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int d = std::abs(int(p[y * stride + x * 4 + c]) - int(q[y * stride + x * 4 + c]));
                sum += d;
                worst = std::max(worst, d);
            }
            far += worst > 32;
            ++n;
        }
    return {sum / (3.0 * n), double(far) / n};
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
        cairo_surface_t* pieces = blank();
        cairo_surface_t* whole = blank();
        eng::Renderer r;
        cairo_t* cr = cairo_create(pieces);
        r.paint(cr, *root);
        cairo_destroy(cr);
        auto entero = layout.art().art(file, "entero", {0, 0}, false);
        cr = cairo_create(whole);
        entero->draw(cr);
        cairo_destroy(cr);
        auto [mean, farShare] = difference(pieces, whole, board);
        EXPECT_LT(mean, 0.5) << "puzzle " << n;
        EXPECT_LT(farShare, 0.0005) << "puzzle " << n;
        cairo_surface_destroy(pieces);
        cairo_surface_destroy(whole);
    }
}
