// SPDX-License-Identifier: GPL-3.0-or-later
// A stage built from a small layout written in the test, over the fixture drawings.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/draw/Layout.hpp"
#include "engine/scene/Stage.hpp"

namespace eng::test {

struct World {
    Trace trace;
    ArtLibrary art{FIXTURES};
    Layout layout{art};
    std::unique_ptr<Stage> stage;

    explicit World(const std::string& layoutText, std::vector<Timeline::Scene> scenes = {{"Scene 1", 1, 10}}) {
        layout.loadText(layoutText, "test.layout");
        layout.check();
        stage = std::make_unique<Stage>(layout, trace, 800, 480);
        stage->setTimeline(std::move(scenes));
    }
    Node& get(const std::string& name) {
        Node* n = stage->root().findDeep(name);
        if (!n) throw std::runtime_error("no " + name);
        return *n;
    }
};

// A square control at (x, y), 100 x 100.
inline std::string squareAt(const std::string& name, double x, double y, const std::string& extra = "") {
    return "  child " + name + " - art=shapes.svg#square x=" + std::to_string(x) + " y=" + std::to_string(y) + " " +
           extra + "\n";
}

}  // namespace eng::test
