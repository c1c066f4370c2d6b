// Vertex data of the built-in meshes (sizes in render_device.h). Kept free of any graphics
// API so every backend shares one set of shapes and tests can check them without a GPU.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_device.h"

namespace eng {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;  // unit length, pointing out of the surface
};

// Triangles wind so that Cross(b - a, c - a) points the same way as the vertex normals.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// Low: fewer segments around curved shapes, for objects that cover only a few pixels; Medium
// for those a few dozen pixels across.
enum class MeshDetail : uint8_t { Full, Low, Medium };

MeshData MakePrimitiveMesh(Primitive primitive, MeshDetail detail = MeshDetail::Full);

}  // namespace eng
