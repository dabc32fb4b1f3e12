/*
 * Holds the GLSL text of the mesh and sprite shaders and assembles it into complete sources. A
 * mesh fragment shader is put together from a version line, defines, the shared prelude and the
 * body for its kind; a sprite one is a single text whose branch is picked by MODE. Light count,
 * features and mode are thus settled when the shader is compiled, and a different combination
 * needs a program of its own. The out variables of each vertex shader must match the in variables
 * of the fragment text it is linked with.
 */
#include "platform/gles/shaders.h"

#include <algorithm>

namespace engine::gles {

namespace {

// Hands on two positions. v_world serves the view direction and, through its screen derivatives,
// the facet normal; v_local stays in the mesh's own space, so the gem's inner folds and the
// metal's lines stick to the object as it moves. The normal is not normalised here, because
// interpolation would change its length again; surfaceNormal does it per pixel. The layout
// locations repeat the values of the Attribute enum and have to change together with it.
constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_local;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_position;
    gl_Position = u_viewProj * world;
}
)";

// Shared by the mesh fragment shaders.
constexpr const char* kPrelude = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_local;
out vec4 fragColor;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_lightDir[4];    // direction the light travels
uniform vec3 u_lightColor[4];  // colour times intensity
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
uniform int u_ortho;
uniform int u_doubleSided;
uniform float u_gloss;

vec3 viewDir() {
    return u_ortho == 1 ? -u_cameraForward : normalize(u_cameraPos - v_world);
}

// Normal of the surface: the mesh's when it has one, else the facet's.
vec3 facetNormal() {
    return normalize(cross(dFdx(v_world), dFdy(v_world)));
}
vec3 surfaceNormal(vec3 V) {
#ifdef FLAT_NORMALS
    vec3 n = facetNormal();
    return dot(n, V) < 0.0 ? -n : n;
#else
    vec3 n = normalize(v_normal);
    return (u_doubleSided == 1 && !gl_FrontFacing) ? -n : n;
#endif
}

vec3 ambient(vec3 n) {
    return mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
}

// Soft diffuse: light wraps a little around the terminator.
vec3 diffuseLight(vec3 n) {
    vec3 sum = vec3(0.0);
    // The count is fixed per program, so the compiler unrolls the loop.
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        float wrap = max((dot(n, -u_lightDir[i]) + 0.25) / 1.25, 0.0);
        sum += u_lightColor[i] * wrap;
    }
    return sum;
}

vec3 specularLight(vec3 n, vec3 V, float power) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 h = normalize(-u_lightDir[i] + V);
        sum += u_lightColor[i] * pow(max(dot(n, h), 0.0), power);
    }
    return sum;
}

// A photo studio around the scene: bright sky, two soft boxes, a warm floor.
vec3 environment(vec3 d) {
    d = normalize(d);
    vec3 sky = mix(vec3(0.86, 0.90, 0.98), vec3(0.62, 0.74, 0.94), clamp(d.y, 0.0, 1.0));
    vec3 floorColor = mix(vec3(0.55, 0.48, 0.42), vec3(0.28, 0.24, 0.22), clamp(-d.y * 2.0, 0.0, 1.0));
    vec3 c = mix(floorColor, sky, smoothstep(-0.08, 0.08, d.y));
    c += vec3(2.4) * pow(max(dot(d, normalize(vec3(-0.55, 0.75, -0.45))), 0.0), 24.0);
    c += vec3(1.5) * pow(max(dot(d, normalize(vec3(0.75, 0.35, -0.55))), 0.0), 16.0);
    c += vec3(0.9) * pow(max(dot(d, normalize(vec3(0.0, 0.2, 1.0))), 0.0), 10.0);
    return c;
}

// Keeps colours up to 0.8 as they are and rolls brighter ones off toward 1.
vec3 tone(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + 0.2 * (over / (over + 0.2));
}

float hash13(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}

// Smooth value noise in 0..1: hashed lattice values blended with an eased
// weight, so no lattice cell shows as a block.
float valueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = hash13(vec3(i, 1.0));
    float b = hash13(vec3(i + vec2(1.0, 0.0), 1.0));
    float c = hash13(vec3(i + vec2(0.0, 1.0), 1.0));
    float d = hash13(vec3(i + vec2(1.0, 1.0), 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

vec4 albedo() {
    return u_color * texture(u_mainTex, v_uv) * v_color;
}
)";

constexpr const char* kLit = R"(
void main() {
    vec3 V = viewDir();
    vec3 N = surfaceNormal(V);
    vec4 base = albedo();
    float gloss = u_gloss;
    vec3 c = base.rgb * (ambient(N) + diffuseLight(N));
#ifdef SPECULAR
    c += specularLight(N, V, mix(8.0, 96.0, gloss)) * (0.35 * gloss);
#endif
    fragColor = vec4(tone(c), base.a);
}
)";

// Skips both lighting and tone(), so texture, tint and vertex colours come through unchanged.
constexpr const char* kUnlit = R"(
void main() {
    fragColor = albedo();
}
)";

// Faceted gem: every flat face catches the studio differently; strong
// highlights, a fresnel rim and a tinted glow from inside.
constexpr const char* kGemBody = R"(
uniform float u_sparkle;
uniform vec4 u_fresnelColor;
vec3 gemColor(vec3 V, vec3 N, vec3 base) {
    float ndv = clamp(dot(N, V), 0.0, 1.0);
    float facet = hash13(floor(N * 9.0 + 0.5) * 17.0);
    float sparkle = mix(1.0, mix(0.55, 1.45, facet), u_sparkle);
    vec3 T = refract(-V, N, 1.0 / 2.2);
    // Light bent inside the stone: the studio seen through the facets,
    // folded by the facet's own tilt and a little by the position in it.
    vec3 fold = 0.35 * sin(v_local.zxy * 6.0 + N * 4.0);
    vec3 inner = environment(vec3(T.x + N.z * 1.3, abs(T.y) + 0.2, T.z - N.x * 1.3) + fold);
    vec3 body = base * (0.22 + 0.78 * inner * sparkle);
    body *= 0.55 + 0.45 * (ambient(N) + diffuseLight(N));
    float fresnel = 0.05 + 0.95 * pow(1.0 - ndv, 4.0);
    vec3 refl = environment(reflect(-V, N)) * u_fresnelColor.rgb;
    vec3 c = mix(body, refl, fresnel * 0.85);
    float power = mix(40.0, 400.0, u_gloss);
    c += specularLight(N, V, power) * 1.6 + specularLight(N, V, power * 0.1) * 0.15;
    return c;
}
vec3 gemNormal(vec3 V) {
    vec3 n = facetNormal();
    return dot(n, V) < 0.0 ? -n : n;
}
)";

// Needs kGemBody before it, for gemNormal and gemColor. gemNormal takes the facet normal from
// derivatives and turns it toward the viewer, so the mesh's own normals play no part and back
// faces are shaded as well. In gemColor the reflection's share grows toward the rim: seen straight
// on, fresnel is 0.05 and the share 0.0425; edge-on they are 1.0 and 0.85. The sparkle hash is
// keyed on the rounded normal, which keeps it even across a flat facet, and u_sparkle at 0 turns
// it into a plain factor of 1.
constexpr const char* kGem = R"(
void main() {
    vec3 V = viewDir();
    vec3 N = gemNormal(V);
    vec4 base = albedo();
    fragColor = vec4(tone(gemColor(V, N, base.rgb)), base.a);
}
)";

// The gem under a layer of dirt: the mask's alpha is the share of dirt.
constexpr const char* kDirt = R"(
uniform sampler2D u_splashTex;
uniform float u_hasSplash;  // 1 with a mask, 0 without
uniform vec4 u_dirtColor;
uniform float u_dirtStrength;  // 0..1: the polish fades what is left of the dirt
void main() {
    vec3 V = viewDir();
    vec3 N = gemNormal(V);
    vec4 base = albedo();
    vec3 gem = gemColor(V, N, base.rgb);
    float amount = texture(u_splashTex, v_uv).a * u_hasSplash * u_dirtStrength;
    // A fine, smooth grain, and a tone of its own for every facet, so the
    // layer reads as chipped stone rather than as a flat coat.
    float grain = 0.6 * valueNoise(v_uv * 90.0) + 0.4 * valueNoise(v_uv * 210.0);
    float facetTone = hash13(floor(N * 9.0 + 0.5) * 23.0);
    vec3 dirt = u_dirtColor.rgb * (0.8 + 0.32 * grain) * (0.9 + 0.2 * facetTone);
    vec3 dirtLit = dirt * (ambient(N) + diffuseLight(N)) + specularLight(N, V, 12.0) * 0.04;
    fragColor = vec4(tone(mix(gem, dirtLit, clamp(amount, 0.0, 1.0))), base.a);
}
)";

// Polished metal: the studio reflected and tinted by the metal's colour;
// "_Pattern" etches the crossing lines of meteorite iron into it.
constexpr const char* kMetal = R"(
uniform float u_pattern;
void main() {
    vec3 V = viewDir();
    vec3 N = surfaceNormal(V);
    vec4 base = albedo();
    vec3 metal = base.rgb;
#ifdef PATTERN
    {
        // Three sets of crossing lamellae, bent a little, etched slightly
        // darker than the metal between them.
        vec3 p = v_local * 9.0;
        float bend = 0.25 * sin(p.x * 1.7 + sin(p.z * 2.3));
        float a = abs(fract(dot(p, vec3(0.8, 0.45, 0.2)) + bend) - 0.5);
        float b = abs(fract(dot(p, vec3(-0.3, 0.7, 0.6)) - bend) - 0.5);
        float c = abs(fract(dot(p, vec3(0.5, -0.2, 0.8)) + 0.5 * bend) - 0.5);
        float lamellae = smoothstep(0.14, 0.03, min(min(a, b), c));
        float grain = hash13(floor(p * 3.0));
        metal *= mix(1.0, mix(1.04, 0.78, lamellae) * (0.94 + 0.08 * grain), u_pattern);
    }
#endif
    float ndv = clamp(dot(N, V), 0.0, 1.0);
    vec3 R = reflect(-V, N);
    vec3 env = mix(environment(N), environment(R), u_gloss);
    vec3 fresnel = metal + (vec3(1.0) - metal) * pow(1.0 - ndv, 5.0);
    vec3 c = env * fresnel * 0.85;
    c += metal * (ambient(N) + diffuseLight(N)) * 0.18;
    c += specularLight(N, V, mix(16.0, 220.0, u_gloss)) * metal * 1.4;
    fragColor = vec4(tone(c), base.a);
}
)";

// There is no model matrix, so vertices must already be in the space that u_viewProj expects. Slot
// 1, the normal, is left out, while uv and colour keep the same slots as in the mesh shader.
constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// MODE: 0 texture x colour, 1 texture alpha as coverage (glyphs), 2 soft
// round dot without a texture (default particles), 3 texture x colour with
// edges fading across v (trails), 4 colour alone (plain quads: no texture
// read at all). One program per mode: a software
// rasteriser would run every branch of a switch on a uniform.
constexpr const char* kSpriteFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() {
    vec4 c = v_color;
#if MODE == 0
    c *= texture(u_tex, v_uv);
#elif MODE == 1
    c.a *= texture(u_tex, v_uv).a;
#elif MODE == 4
#elif MODE == 2
    float d = length(v_uv * 2.0 - 1.0);
    c.a *= smoothstep(1.0, 0.35, d);
#else
    c *= texture(u_tex, v_uv);
    c.a *= smoothstep(1.0, 0.4, abs(v_uv.y * 2.0 - 1.0));
#endif
    fragColor = c;
}
)";

}  // namespace

std::string MeshVertexShader() { return kMeshVertex; }

// Order matters throughout: GLSL ES wants #version on the very first line, the defines must
// precede the text that tests them, and functions must be declared before main uses them.
std::string MeshFragmentShader(ShaderKind kind, int lightCount, unsigned features) {
    // A negative count becomes 0, which leaves the light loops without a pass and the ambient term
    // and environment still working. The prelude's light arrays have 4 entries, so kMaxLights must
    // not go above that.
    std::string s = "#version 300 es\n#define LIGHT_COUNT " + std::to_string(std::clamp(lightCount, 0, kMaxLights)) + "\n";
    // A feature changes only the kinds whose text tests it. FLAT_NORMALS acts through
    // surfaceNormal, which Lit and Metal call; SPECULAR is tested in Lit alone and PATTERN in
    // Metal alone. Setting a flag for another kind alters the source string but not the picture.
    if (features & kFlatNormals) s += "#define FLAT_NORMALS\n";
    if (features & kSpecular) s += "#define SPECULAR\n";
    if (features & kPattern) s += "#define PATTERN\n";

    s += kPrelude;
    switch (kind) {
        case ShaderKind::Lit: return s + kLit;
        case ShaderKind::Gem: return s + kGemBody + kGem;
        case ShaderKind::Dirt: return s + kGemBody + kDirt;
        case ShaderKind::Metal: return s + kMetal;
        // Sprite and Particle on a mesh get the unlit body here, still with the mesh prelude and
        // its inputs; the MODE shaders are built separately by SpriteFragmentShader.
        case ShaderKind::Unlit:
        case ShaderKind::Sprite:
        case ShaderKind::Particle: return s + kUnlit;
    }
    // Reached only by a value outside the cases above, which then draws unlit.
    return s + kUnlit;
}

std::string SpriteVertexShader() { return kSpriteVertex; }
// Out-of-range modes are pulled to the nearest end: -1 builds mode 0 and 7 builds mode 4. A new
// mode needs both a branch in kSpriteFragment and a higher limit here, or it would silently become
// mode 4.
std::string SpriteFragmentShader(int mode) {
    return "#version 300 es\n#define MODE " + std::to_string(std::clamp(mode, 0, 4)) + "\n" + kSpriteFragment;
}

}  // namespace engine::gles
