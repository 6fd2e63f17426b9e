// SPDX-License-Identifier: GPL-3.0-or-later
// Finding nodes by name: the game takes the first match, a script only the one match.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Names.hpp"

namespace {

using eng::Match;
using eng::Node;

// root ─ a ─ x          (a.x)
//      ├ b ─ x          (b.x: a second x, deeper in order)
//      │   └ y ─ z
//      └ z              (a child z after the deep one)
struct Tree {
    std::shared_ptr<Node> root = std::make_shared<Node>("");
    Node *a, *ax, *b, *bx, *y, *yz, *z;
    Tree() {
        auto add = [](Node& parent, const std::string& name) {
            parent.add(std::make_shared<Node>(name));
            return parent.children().back().get();
        };
        a = add(*root, "a");
        ax = add(*a, "x");
        b = add(*root, "b");
        bx = add(*b, "x");
        y = add(*b, "y");
        yz = add(*y, "z");
        z = add(*root, "z");
    }
};

TEST(Names, FirstMatchForTheGameOnlyMatchForScripts) {
    Tree t;
    struct Case {
        const char* name;
        Node* Tree::*first;   // what the game finds (null member: nothing)
        Node* Tree::*unique;  // what a script finds
        bool ambiguous;       // for a script
    };
    const Case cases[] = {
        {"y", &Tree::y, &Tree::y, false},
        {"x", &Tree::ax, nullptr, true},     // two of them: the game takes the first depth first
        {"z", &Tree::yz, nullptr, true},     // depth first reaches b.y.z before the root's z
        {"b.x", &Tree::bx, &Tree::bx, false},
        {"b.y.z", &Tree::yz, &Tree::yz, false},
        {"y.z", &Tree::yz, nullptr, false},  // a path from deeper down: the game only
        {"a.y", nullptr, nullptr, false},
        {"q", nullptr, nullptr, false},
        {"", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        eng::Found first = eng::findByName(*t.root, c.name, Match::First);
        eng::Found only = eng::findByName(*t.root, c.name, Match::Unique);
        EXPECT_EQ(first.node, c.first ? t.*c.first : nullptr) << c.name;
        EXPECT_FALSE(first.ambiguous) << c.name;
        EXPECT_EQ(only.node, c.unique ? t.*c.unique : nullptr) << c.name;
        EXPECT_EQ(only.ambiguous, c.ambiguous) << c.name;
    }
}

TEST(Names, AStepOfAPathWithTwoChildrenOfItsNameIsAmbiguousForScripts) {
    Tree t;
    t.b->add(std::make_shared<Node>("y"));
    eng::Found only = eng::findByName(*t.root, "b.y.z", Match::Unique);
    EXPECT_TRUE(only.ambiguous);
    EXPECT_EQ(only.node, nullptr);
    EXPECT_EQ(eng::findByName(*t.root, "b.y.z", Match::First).node, t.yz) << "the game takes the first y";
}

}  // namespace
