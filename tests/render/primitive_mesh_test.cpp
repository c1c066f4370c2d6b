// The built-in shapes every backend draws: their sizes, and faces that point outwards so
// back-face culling keeps the visible side.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/render/primitive_mesh.h"

namespace {

using eng::Primitive;
using eng::Vec3;

// One row per shape: the exact bounds of its mesh and a way to find a point on the inner side of
// any vertex. That point differs by shape, because no single centre suits solid, flat and
// ring-shaped meshes alike.
struct ShapeCase {
    const char* name;
    Primitive primitive;
    Vec3 min, max;
    // The point the outward direction is measured from, as a function of the vertex.
    Vec3 (*inside)(Vec3 p);
};

// Enough for convex solids around the origin, where each outward normal leans away from the
// centre: a box corner at (0.5, 0.5, 0.5) with normal (1, 0, 0) gives a dot product of 0.5.
Vec3 Origin(Vec3) {
    return {};
}
// The offset from this point to the vertex is (0, 1, 0), so the test reduces to normal.y > 0.
Vec3 Below(Vec3 p) {
    return {p.x, p.y - 1, p.z};
}  // flat things facing +y
// The offset to the vertex is (0, 0, -1), so the normal's z must be negative.
Vec3 Behind(Vec3 p) {
    return {p.x, p.y, p.z + 1};
}  // the quad faces -z
// The origin would fail on the inner side of the ring. At (0.4, 0, 0) the outward normal is (-1,
// 0, 0), which gives -0.4 against the origin but 0.1 against the tube centre (0.5, 0, 0). The
// division needs r above zero, which holds because the tube comes no nearer to the axis than 0.4.
Vec3 TubeCentre(Vec3 p) {  // torus: the circle inside the tube
    float r = std::sqrt(p.x * p.x + p.z * p.z);
    return {p.x / r * 0.5f, 0, p.z / r * 0.5f};
}

const ShapeCase kShapes[] = {
    {"box", Primitive::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Origin},
    {"sphere", Primitive::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Origin},
    {"cylinder", Primitive::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Origin},
    {"cone", Primitive::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Origin},
    {"disc", Primitive::Disc, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, Below},
    {"torus", Primitive::Torus, {-0.6f, -0.1f, -0.6f}, {0.6f, 0.1f, 0.6f}, TubeCentre},
    {"quad", Primitive::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, Behind},
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, HasTheDocumentedSizeAndFacesOutwards) {
    const ShapeCase& c = GetParam();
    // The bounds are the same at every detail level, so even the coarsest mesh must have vertices
    // at the full extent of its shape.
    for (eng::MeshDetail detail :
         {eng::MeshDetail::Full, eng::MeshDetail::Medium, eng::MeshDetail::Low}) {
        SCOPED_TRACE(detail == eng::MeshDetail::Low      ? "low detail"
                     : detail == eng::MeshDetail::Medium ? "medium detail"
                                                         : "full detail");
        eng::MeshData mesh = eng::MakePrimitiveMesh(c.primitive, detail);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);

        // Starts inside out, so the first vertex replaces both corners.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const eng::MeshVertex& v : mesh.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                  std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                  std::max(hi.z, v.position.z)};
            EXPECT_NEAR(v.normal.Length(), 1, 1e-4f);
            EXPECT_GT(eng::Dot(v.normal, v.position - c.inside(v.position)), 0)
                << "normal points inwards at " << eng::ToString(v.position);
        }
        EXPECT_NEAR(lo.x, c.min.x, 1e-4f);
        EXPECT_NEAR(lo.y, c.min.y, 1e-4f);
        EXPECT_NEAR(lo.z, c.min.z, 1e-4f);
        EXPECT_NEAR(hi.x, c.max.x, 1e-4f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-4f);
        EXPECT_NEAR(hi.z, c.max.z, 1e-4f);

        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& d = mesh.vertices[mesh.indices[i + 2]];
            // The cross product points to the side from which the corners run counter-clockwise,
            // and its length is twice the triangle's area. A zero length has no direction to
            // compare, so it is ruled out first. The sum of the corner normals, already checked to
            // point outwards, then shows whether the winding agrees with them.
            Vec3 face = eng::Cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(face.Length(), 0) << "degenerate triangle " << i / 3;
            EXPECT_GT(eng::Dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
        }
    }
}

// The shape's name becomes the end of the test's name, so names in the table must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest, ::testing::ValuesIn(kShapes),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ClosedPrimitiveTest, EveryEdgeIsSharedByTwoFacesGoingOppositeWays) {
    // Welded by position, every edge of a closed surface is shared by exactly two triangles,
    // once in each direction; a gap or a flipped face breaks that.
    for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Cylinder, Primitive::Cone,
                        Primitive::Torus}) {
        // Disc and quad are left out of the shapes above because they are open sheets, whose
        // border edges belong to one triangle only.
        for (eng::MeshDetail detail :
             {eng::MeshDetail::Full, eng::MeshDetail::Medium, eng::MeshDetail::Low}) {
            // Packs both values into one number: 21 means primitive 2 at detail 1.
            SCOPED_TRACE(static_cast<int>(p) * 10 + static_cast<int>(detail));
            eng::MeshData mesh = eng::MakePrimitiveMesh(p, detail);
            // Corners that meet at a crease may be separate vertices with different normals, so
            // they are matched by position. Rounding to 1/10000 absorbs float noise: 0.25004 and
            // 0.25 both become 2500. Going through an integer also turns -0.0 and 0.0 into the
            // same text.
            auto key = [](Vec3 point) {
                auto q = [](float v) { return static_cast<long>(std::lround(v * 10000)); };
                return std::to_string(q(point.x)) + "," + std::to_string(q(point.y)) + "," +
                       std::to_string(q(point.z));
            };
            std::map<std::pair<std::string, std::string>, int> edges;
            for (size_t i = 0; i < mesh.indices.size(); i += 3)
                for (int e = 0; e < 3; ++e) {
                    std::string from = key(mesh.vertices[mesh.indices[i + e]].position);
                    // The modulo closes the triangle: its edges run 0 to 1, 1 to 2 and 2 to 0.
                    std::string to = key(mesh.vertices[mesh.indices[i + (e + 1) % 3]].position);
                    ++edges[{from, to}];
                }
            for (const auto& [edge, count] : edges) {
                // The edge's direction is part of the key, so a count of 2 means two triangles run
                // along it the same way, as happens beside a flipped face. The reverse edge gets
                // its own count check when the loop reaches it, which together makes exactly two
                // triangles per edge.
                EXPECT_EQ(count, 1) << "edge " << edge.first << " -> " << edge.second;
                EXPECT_EQ(edges.count({edge.second, edge.first}), 1u)
                    << "open edge " << edge.first << " -> " << edge.second;
            }
        }
    }
}

TEST(PrimitiveDetailTest, LowDetailCurvedShapesHaveFarFewerTriangles) {
    // Small things on screen are drawn with the low meshes to save triangles, not looks.
    for (Primitive p : {Primitive::Sphere, Primitive::Cylinder, Primitive::Cone, Primitive::Disc,
                        Primitive::Torus}) {
        SCOPED_TRACE(static_cast<int>(p));
        size_t full = eng::MakePrimitiveMesh(p, eng::MeshDetail::Full).indices.size();
        size_t low = eng::MakePrimitiveMesh(p, eng::MeshDetail::Low).indices.size();
        size_t medium = eng::MakePrimitiveMesh(p, eng::MeshDetail::Medium).indices.size();
        // Index counts stand in for triangle counts, since both are in the ratio of three to one:
        // with 600 indices at full detail, low may have at most 300, that is 100 triangles against
        // 200.
        EXPECT_LE(low * 2, full);
        EXPECT_LT(low, medium);
        EXPECT_LT(medium, full);
    }
    // A box has no curve to simplify, so low detail must give the same count as the default.
    EXPECT_EQ(eng::MakePrimitiveMesh(Primitive::Box, eng::MeshDetail::Low).indices.size(),
              eng::MakePrimitiveMesh(Primitive::Box).indices.size());
}

}  // namespace
