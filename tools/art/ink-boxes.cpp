// SPDX-License-Identifier: GPL-3.0-or-later
// Measures every drawing the layout names and writes the box file beside the art, so the game
// starts without asking librsvg for a single box. Run after changing any SVG file:
//     build/vocales_ink_boxes [ASSETS/art]
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/draw/ArtLibrary.hpp"
#include "engine/draw/Layout.hpp"

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : VOCALES_SOURCE_ASSETS "/art";
    try {
        eng::ArtLibrary art(dir, false);
        eng::Layout layout(art);
        layout.loadDir();
        std::string out = dir + "/" + eng::ArtLibrary::BoxFileName, tmp = out + ".new";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f << art.boxFile();
            if (!f.flush()) throw eng::AssetError("cannot write " + tmp);
        }
        std::filesystem::rename(tmp, out);
        std::printf("%s\n", out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vocales_ink_boxes: %s\n", e.what());
        return 1;
    }
    return 0;
}
