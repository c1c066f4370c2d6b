// An engine over the source assets with the game's components, and the geometry helpers
// the content checks share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/runtime/engine.h"

namespace content_test {

constexpr float kFrame = 1.0f / 60.0f;

// World-space axis-aligned box.
struct Box {
    eng::Vec3 lo{1e9f, 1e9f, 1e9f};
    eng::Vec3 hi{-1e9f, -1e9f, -1e9f};
    bool empty() const { return lo.x > hi.x; }
    void Add(eng::Vec3 p);
    void Add(const Box& b);
};

// Where every mesh of the tree is drawn: unit primitives through their object's matrix.
Box MeshBounds(eng::Obj root);
// The box of one collider in world space (a sphere or cylinder as its bounding box).
Box ColliderBounds(const eng::Component& collider);

class ContentTest : public ::testing::Test {
protected:
    ContentTest();
    ~ContentTest() override;

    // Instantiates an asset path; errors logged meanwhile are collected in errors_.
    eng::Obj Load(const std::string& path);
    nlohmann::json ReadJson(const std::string& path) const;
    void Frames(int n);

    eng::Engine engine_;
    std::vector<std::string> errors_;
};

std::string SourceAssets();

}  // namespace content_test
