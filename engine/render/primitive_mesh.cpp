/*
 * Generates the built-in shapes as indexed triangles at three levels of detail. MakePrimitiveMesh
 * wraps a Builder around an empty mesh, and the chosen shape function appends vertices and then
 * joins them by index. Vertices must exist before a face names them, because Triangle reads their
 * positions and normals to choose the winding. Indices are 16-bit; the largest mesh here, the full
 * sphere, has 17 x 33 = 561 vertices, so a much finer tessellation would need its limit checked.
 */
#include "engine/render/primitive_mesh.h"

#include <cmath>

namespace eng {

namespace {

// These count faces, not vertices: a ring of 32 segments stores 33 vertices, the last repeating
// the first.
struct Tessellation {
    int segments;  // around the y axis
    int sphereRings;
    int torusSides;
};

constexpr Tessellation kFull{32, 16, 12};
// For shapes a few pixels across: a software rasteriser pays for every triangle, seen or not.
constexpr Tessellation kLow{12, 6, 8};
// For a sphere, the full, medium and low settings give 960, 360 and 120 triangles once the
// collapsed ones at the poles are dropped.
constexpr Tessellation kMedium{20, 10, 12};

class Builder {
public:
    Builder(MeshData& m, Tessellation t) : m_(m), t_(t) {}

    const Tessellation& tess() const { return t_; }

    // Normalises n, so shapes may pass any non-zero direction, and returns the index to use in
    // faces.
    uint16_t Vertex(Vec3 p, Vec3 n) {
        m_.vertices.push_back({p, n.Normalized()});
        return static_cast<uint16_t>(m_.vertices.size() - 1);
    }

    // Orders the corners so the face points along its vertex normals; shapes then only have
    // to say which corners make a face, not which way round.
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        const auto& v = m_.vertices;
        Vec3 face = Cross(v[b].position - v[a].position, v[c].position - v[a].position);
        Vec3 normals = v[a].normal + v[b].normal + v[c].normal;
        // The cross product's length is twice the area. A sphere's pole quads have two corners in
        // one place, so just one of their two triangles survives.
        if (face.LengthSq() < 1e-14f) return;  // collapsed at a pole or apex
        // In an upward Cap, centre, i, i + 1 gives a face along -y against normals along +y, so b
        // and c are swapped.
        if (Dot(face, normals) < 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }

    // Corners must follow the outline in either direction, because the split runs along the
    // diagonal a to c.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Joins two rings of segments + 1 vertices (the seam is doubled for clean normals).
    void Band(uint16_t ring0, uint16_t ring1) {
        // Each ring must be stored contiguously. The last step reads index segments, the doubled
        // seam vertex, so no wrap-around is needed.
        for (int i = 0; i < t_.segments; ++i)
            Quad(static_cast<uint16_t>(ring0 + i), static_cast<uint16_t>(ring0 + i + 1),
                 static_cast<uint16_t>(ring1 + i + 1), static_cast<uint16_t>(ring1 + i));
    }

    // A flat circle of the given radius at height y, facing up or down.
    void Cap(float y, float radius, bool up) {
        Vec3 n{0, up ? 1.0f : -1.0f, 0};
        // A cap adds its own rim instead of sharing the side's vertices, because the normals
        // differ and the edge must stay sharp.
        uint16_t centre = Vertex({0, y, 0}, n);
        uint16_t first = 0;
        for (int i = 0; i <= t_.segments; ++i) {
            uint16_t v = Vertex(Around(i, radius, y), n);
            if (i == 0) first = v;
        }
        for (int i = 0; i < t_.segments; ++i)
            Triangle(centre, static_cast<uint16_t>(first + i),
                     static_cast<uint16_t>(first + i + 1));
    }

    // Starts on +x and turns towards +z: with 32 segments, i = 8 lies on +z. i = segments lands
    // back on the start, apart from rounding.
    Vec3 Around(int i, float radius, float y) const {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(t_.segments);
        return {radius * std::cos(a), y, radius * std::sin(a)};
    }

    // The index the next Vertex call will return; shapes record it before adding a ring to know
    // where that ring starts.
    uint16_t next() const { return static_cast<uint16_t>(m_.vertices.size()); }

private:
    // Refers to the caller's mesh, which must outlive the builder.
    MeshData& m_;
    Tessellation t_;
};

// Each face has four vertices of its own, 24 in all, so normals stay flat instead of blending
// across edges.
void MakeBox(Builder& b) {
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // Two axes spanning the face.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // u must not be parallel to n, or w would be zero and the face would collapse. For n = +x,
        // u is +y and w is +z, which puts v0 at (0.5, -0.5, -0.5).
        Vec3 w = Cross(n, u);
        Vec3 c = n * 0.5f;
        uint16_t v0 = b.Vertex(c - u * 0.5f - w * 0.5f, n);
        uint16_t v1 = b.Vertex(c + u * 0.5f - w * 0.5f, n);
        uint16_t v2 = b.Vertex(c + u * 0.5f + w * 0.5f, n);
        uint16_t v3 = b.Vertex(c - u * 0.5f + w * 0.5f, n);
        b.Quad(v0, v1, v2, v3);
    }
}

void MakeSphere(Builder& b) {
    const Tessellation& t = b.tess();
    uint16_t first = b.next();
    // Both poles get a full row of vertices, so there are sphereRings + 1 rows.
    for (int r = 0; r <= t.sphereRings; ++r) {
        float phi =
            kPi * static_cast<float>(r) / static_cast<float>(t.sphereRings);  // 0 at the top
        float y = 0.5f * std::cos(phi), ring = 0.5f * std::sin(phi);
        for (int i = 0; i <= t.segments; ++i) {
            Vec3 p = b.Around(i, ring, y);
            // On a sphere centred at the origin the position is also the outward direction, so it
            // serves as the normal.
            b.Vertex(p, p);
        }
    }
    // Row r starts r * (segments + 1) after first: with 32 segments, row 2 starts 66 vertices in.
    for (int r = 0; r < t.sphereRings; ++r)
        b.Band(static_cast<uint16_t>(first + r * (t.segments + 1)),
               static_cast<uint16_t>(first + (r + 1) * (t.segments + 1)));
}

void MakeCylinder(Builder& b) {
    const int segments = b.tess().segments;
    uint16_t bottom = b.next();
    for (int i = 0; i <= segments; ++i) {
        Vec3 p = b.Around(i, 0.5f, -0.5f);
        // The normal has no y part, so the side shades as round while the caps keep flat normals
        // of their own.
        b.Vertex(p, {p.x, 0, p.z});
    }
    uint16_t top = b.next();
    for (int i = 0; i <= segments; ++i) {
        Vec3 p = b.Around(i, 0.5f, 0.5f);
        b.Vertex(p, {p.x, 0, p.z});
    }
    b.Band(bottom, top);
    b.Cap(0.5f, 0.5f, true);
    b.Cap(-0.5f, 0.5f, false);
}

void MakeCone(Builder& b) {
    // Slant normal of a cone of radius 0.5 and height 1: (cos, 0.5, sin) normalised.
    const int segments = b.tess().segments;
    uint16_t base = b.next();
    for (int i = 0; i <= segments; ++i) {
        Vec3 p = b.Around(i, 0.5f, -0.5f);
        // Doubling undoes the 0.5 radius, turning p.x and p.z into the cosine and sine of the
        // slant normal.
        b.Vertex(p, {p.x * 2, 0.5f, p.z * 2});
    }
    for (int i = 0; i < segments; ++i) {
        // One apex vertex per face, with the normal of the face's middle, so the tip is smooth.
        float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        Vec3 mid{std::cos(a), 0.5f, std::sin(a)};
        // Each apex is used by one face, while neighbouring faces share the base vertices between
        // them.
        uint16_t apex = b.Vertex({0, 0.5f, 0}, mid);
        b.Triangle(apex, static_cast<uint16_t>(base + i), static_cast<uint16_t>(base + i + 1));
    }
    b.Cap(-0.5f, 0.5f, false);
}

void MakeTorus(Builder& b) {
    const float ring = 0.5f, tube = 0.1f;
    const Tessellation& ts = b.tess();
    uint16_t first = b.next();
    for (int s = 0; s <= ts.torusSides; ++s) {
        float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(ts.torusSides);
        // t = 0 is the outer edge at radius 0.6, and half a turn later the inner edge is at 0.4.
        float radius = ring + tube * std::cos(t), y = tube * std::sin(t);
        for (int i = 0; i <= ts.segments; ++i) {
            Vec3 p = b.Around(i, radius, y);
            Vec3 centre = b.Around(i, ring, 0);
            // The normal runs from the tube's centre line to the surface, not from the origin.
            b.Vertex(p, p - centre);
        }
    }
    // The last row repeats row 0, so the final band closes the tube without wrapping indices.
    for (int s = 0; s < ts.torusSides; ++s)
        b.Band(static_cast<uint16_t>(first + s * (ts.segments + 1)),
               static_cast<uint16_t>(first + (s + 1) * (ts.segments + 1)));
}

// One-sided: both triangles face -z, and there is no back face.
void MakeQuad(Builder& b) {
    Vec3 n{0, 0, -1};
    uint16_t v0 = b.Vertex({-0.5f, -0.5f, 0}, n);
    uint16_t v1 = b.Vertex({0.5f, -0.5f, 0}, n);
    uint16_t v2 = b.Vertex({0.5f, 0.5f, 0}, n);
    uint16_t v3 = b.Vertex({-0.5f, 0.5f, 0}, n);
    b.Quad(v0, v1, v2, v3);
}

}  // namespace

// The detail level changes only shapes built from segments; Box and Quad come out the same at each
// level.
MeshData MakePrimitiveMesh(Primitive primitive, MeshDetail detail) {
    MeshData mesh;
    Builder b(mesh, detail == MeshDetail::Low      ? kLow
                    : detail == MeshDetail::Medium ? kMedium
                                                   : kFull);
    switch (primitive) {
        case Primitive::Box:
            MakeBox(b);
            break;
        case Primitive::Sphere:
            MakeSphere(b);
            break;
        case Primitive::Cylinder:
            MakeCylinder(b);
            break;
        case Primitive::Cone:
            MakeCone(b);
            break;
        case Primitive::Disc:
            b.Cap(0, 0.5f, true);
            break;
        case Primitive::Torus:
            MakeTorus(b);
            break;
        case Primitive::Quad:
            MakeQuad(b);
            break;
        // Count is not a shape and yields an empty mesh.
        case Primitive::Count:
            break;
    }
    return mesh;
}

}  // namespace eng
