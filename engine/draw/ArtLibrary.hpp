// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/ArtBoxes.hpp"
#include "engine/draw/Svg.hpp"
#include "engine/draw/Text.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

// Loads each SVG file and font once.
class ArtLibrary {
public:
    // Reads the box file "ink-boxes" of `artDir` when there is one and it is wanted.
    explicit ArtLibrary(std::string artDir, bool useBoxFile = true);
    const std::string& dir() const { return dir_; }
    std::shared_ptr<const SvgDocument> svg(const std::string& relPath);
    // The element `id` of file `relPath`; origin as given, or the element's top-left if boxOrigin.
    std::shared_ptr<const SvgArt> art(const std::string& relPath, const std::string& id, Point origin,
                                      bool boxOrigin);
    std::shared_ptr<const Font> font(const std::string& family);
    // Makes these files ready and measures these elements of each. A file whose bytes are the
    // ones the box file measured is taken from it unparsed; the rest are parsed and measured
    // on several threads at once. A file that cannot be read is left for `svg` to report.
    void preload(const std::map<std::string, std::vector<std::string>>& idsByFile);
    // Lets go of the parses of files no drawing under `root` comes from (the screens left
    // behind); each is parsed again when next drawn.
    void letGoUnshown(const Node& root);
    // Files that had to be parsed and measured because the box file did not have them.
    const std::vector<std::string>& measuredHere() const { return measuredHere_; }
    // Texts measured because the box file did not have them ("FAMILY SIZE TEXT").
    std::vector<std::string> textsMeasuredHere() const;
    // A box file for every document loaded so far, in the form the constructor reads.
    std::string boxFile() const;

    static constexpr const char* BoxFileName = "ink-boxes";

private:
    // The file unparsed, when its bytes are the ones the box file measured.
    std::shared_ptr<const SvgDocument> fromBoxFile(const std::string& relPath);
    struct Known {
        uint64_t hash;
        SvgMeasures measures;
    };
    std::string dir_;
    std::map<std::string, Known> known_;
    std::map<std::string, uint64_t> hashes_;
    std::vector<std::string> measuredHere_;
    std::map<std::string, std::shared_ptr<const SvgDocument>> docs_;
    std::map<std::string, std::shared_ptr<const Font>> fonts_;
    FontBoxes knownFonts_;
    std::map<std::string, uint64_t> fontHashes_;
};

}  // namespace eng
