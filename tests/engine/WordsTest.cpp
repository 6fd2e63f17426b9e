// SPDX-License-Identifier: GPL-3.0-or-later
// Words a node shows: the same words in the same style are one drawing, however often shown.
#include <gtest/gtest.h>

#include <memory>

#include "engine/draw/ArtLibrary.hpp"
#include "engine/draw/Words.hpp"

namespace {

// Drawings are compared by address, since equal looks alone would not show that one is shared.
TEST(Words, TheSameWordsInTheSameStyleAreOneDrawing) {
    eng::ArtLibrary art{FIXTURES};
    eng::TextStyle style;
    style.font = art.font("Andika");
    style.size = 40;
    eng::Node n("label"), other("other");
    const eng::Drawing* twelve = &eng::showWords(n, "12", style);
    EXPECT_EQ(*n.text, "12");
    EXPECT_EQ(n.drawing.get(), twelve);
    eng::showWords(n, "14", style);
    EXPECT_EQ(*n.text, "14");
    EXPECT_NE(n.drawing.get(), twelve);
    // The first node has moved on to 14 by now, so sharing does not depend on some node still
    // showing 12.
    eng::showWords(other, "12", style);
    EXPECT_EQ(other.drawing.get(), twelve) << "another node showing the same words shares the drawing";
    style.rgb = 0xFF0000;
    // The words are unchanged, so only the colour can tell the two drawings apart.
    EXPECT_NE(&eng::showWords(other, "12", style), twelve) << "another colour is another drawing";
}

// Called without a style, showWords takes the one from the text drawing the node already has. Size
// and colour are set here so that the new drawing can be checked against them.
TEST(Words, ANodeKeepsTheStyleItWasDrawnWith) {
    eng::ArtLibrary art{FIXTURES};
    eng::TextStyle style;
    style.font = art.font("Andika");
    style.size = 30;
    style.rgb = 0x2B2B3A;
    eng::Node n("label");
    n.drawing = std::make_shared<eng::TextArt>("a", style);
    eng::showWords(n, "e");
    auto* t = dynamic_cast<const eng::TextArt*>(n.drawing.get());
    // The checks below read through this pointer, so the test has to end here if the drawing is
    // not text.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), "e");
    EXPECT_EQ(t->style().size, 30);
    EXPECT_EQ(t->style().rgb, 0x2B2B3Au);
    eng::Node plain("plain");
    eng::showWords(plain, "i");
    EXPECT_EQ(*plain.text, "i");
    EXPECT_EQ(plain.drawing, nullptr) << "a node with no text drawing only keeps the words";
}

}  // namespace
