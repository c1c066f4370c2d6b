/*
 * Fills a mesh component from JSON and packs its state into the draw item that a frame carries.
 */
#include "engine/render/mesh_renderer.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"
#include "engine/core/log.h"

namespace eng {

std::optional<Primitive> PrimitiveFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Primitive>, 7> kNames{{
        {"box", Primitive::Box},
        {"sphere", Primitive::Sphere},
        {"cylinder", Primitive::Cylinder},
        {"cone", Primitive::Cone},
        {"disc", Primitive::Disc},
        {"torus", Primitive::Torus},
        {"quad", Primitive::Quad},
    }};
    // The match is exact and case-sensitive, so "Box" finds nothing.
    for (auto& [n, p] : kNames)
        if (n == name) return p;
    return std::nullopt;
}

DrawItem MeshRenderer::MakeDrawItem() const {
    DrawItem item;
    item.mesh = mesh;
    item.model = transform().localToWorld();
    item.color = color;
    item.emissive = emissive;
    return item;
}

void MeshRenderer::Load(const nlohmann::json& fields, const LoadContext& ctx) {
    // Without the key the current mesh stays; an unknown name is logged and leaves it unchanged
    // too.
    if (fields.contains("mesh")) {
        std::string name = ctx.fields().String(fields, "mesh", "box");
        if (auto p = PrimitiveFromName(name))
            mesh = *p;
        else
            Log::Error("MeshRenderer", Str("unknown mesh \"", name, "\" on ", gameObject().name()));
    }
    color = ctx.fields().ColorOf(fields, "color", color);
    // Kept within 0 to 1, the range DrawItem defines from lit to glowing: 1.5 in the data becomes
    // 1.
    emissive = Clamp01(ctx.fields().Float(fields, "emissive", emissive));
}

}  // namespace eng
