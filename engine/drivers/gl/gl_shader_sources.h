// GLSL bodies shared by desktop GL 3.3 and GLES 3.0 (the prelude adds the version line).
// Only features common to both are used: layout locations on vertex inputs and the single
// fragment output, gl_VertexID, texture(), no integer attributes.
#pragma once

namespace eng::gl {

// A full-screen triangle with the sky's vertical gradient.
inline constexpr const char* kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y;  // 0 at the bottom edge, 1 at the top
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";
inline constexpr const char* kSkyFragment = R"(
uniform vec4 uTop;
uniform vec4 uBottom;
in float vHeight;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0)), 1.0); }
)";

// Instanced built-in meshes: one key light with a wrapped falloff, a sky/ground fill and a
// small highlight, so plastic toys read bright and round rather than flat or harsh.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iEmissive;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vEmissive;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vEmissive = iEmissive;
    gl_Position = uViewProj * world;
}
)";
inline constexpr const char* kMeshFragment = R"(
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmissive;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float ndl = dot(n, uToLight);
    float wrapped = max((ndl + 0.35) / 1.35, 0.0);
    // Balanced so a surface facing up under the default light shows about its own colour.
    vec3 fill = uAmbient * mix(0.7, 1.0, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (fill + uLightColor * wrapped * 0.5);
    vec3 h = normalize(uToLight + normalize(uCamera - vWorld));
    lit += uLightColor * (0.22 * pow(max(dot(n, h), 0.0), 40.0) * step(0.0, ndl));
    fragColor = vec4(mix(lit, vColor.rgb, vEmissive), vColor.a);
}
)";

// Blob shadows: a ground quad per caster whose alpha falls off smoothly from the centre.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreRadius;
layout(location = 2) in float iOpacity;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vOpacity;
void main() {
    vCorner = aCorner;
    vOpacity = iOpacity;
    vec3 p = iCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCentreRadius.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";
inline constexpr const char* kShadowFragment = R"(
uniform vec3 uShadowColor;
in vec2 vCorner;
in float vOpacity;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = vOpacity * (1.0 - smoothstep(0.25, 1.0, d));
    fragColor = vec4(uShadowColor, a);
}
)";

// Camera-facing particles, soft and round; the pass picks additive or alpha blending.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = iColor;
    vec4 v = uView * vec4(iPosSize.xyz, 1.0);
    v.xy += aCorner * (iPosSize.w * 0.5);
    gl_Position = uProj * v;
}
)";
inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = 1.0 - clamp(length(vCorner), 0.0, 1.0);
    // Clamped: over 1, one_minus_src_alpha would take away more than is there.
    fragColor = vec4(vColor.rgb, min(vColor.a * d * d * 1.5, 1.0));
}
)";

// Trail ribbons: colour per vertex, edges softened across the ribbon's width.
inline constexpr const char* kTrailVertex = R"(
layout(location = 0) in vec4 aPosEdge;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out float vEdge;
void main() {
    vColor = aColor;
    vEdge = aPosEdge.w;
    gl_Position = uViewProj * vec4(aPosEdge.xyz, 1.0);
}
)";
inline constexpr const char* kTrailFragment = R"(
in vec4 vColor;
in float vEdge;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * (1.0 - vEdge * vEdge)); }
)";

// 2D overlays in pixels, y downwards; Alpha8 textures (glyph coverage, in the red channel)
// read as (1, 1, 1, a). A uniform, not texture swizzles: WebGL 2 has none.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
inline constexpr const char* kOverlayFragment = R"(
uniform sampler2D uTexture;
uniform bool uAlphaOnly;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    // Untextured triangles drawn along with textured ones are marked by u below -1.
    if (vUV.x < -1.0) {
        fragColor = vColor;
        return;
    }
    vec4 t = texture(uTexture, vUV);
    fragColor = vColor * (uAlphaOnly ? vec4(1.0, 1.0, 1.0, t.r) : t);
}
)";

// The smaller 3D view stretched over the window: one triangle covering it, sampled bilinearly.
inline constexpr const char* kStretchVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
inline constexpr const char* kStretchFragment = R"(
uniform sampler2D uView;
in vec2 vUV;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uView, vUV); }
)";

}  // namespace eng::gl
