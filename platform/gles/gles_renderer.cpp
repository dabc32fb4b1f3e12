// [SECTION] renderer state and programs
// [SECTION] frame and cameras
// [SECTION] scene items: collection and sorting
// [SECTION] meshes
// [SECTION] sprites, particles, trails
// [SECTION] overlay
// [SECTION] read back
#include "platform/gles/gles_renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <span>
#include <unordered_map>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/gles/dynamic_batch.h"
#include "platform/gles/fill_meter.h"
#include "platform/gles/gl.h"
#include "platform/gles/mesh_cache.h"
#include "platform/gles/shader_program.h"
#include "platform/gles/shaders.h"
#include "platform/gles/texture_cache.h"
#include "platform/gles/uniform_texels.h"
#include "platform/light.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/sprite_renderer.h"
#include "platform/trail.h"

namespace engine {

namespace {

using gles::CoveredPixels;
using gles::DrawnFaces;
using gles::DynamicBatch;
using gles::ShaderProgram;

constexpr int kMeshKinds = 7;     // ShaderKind values
constexpr int kPruneEvery = 120;  // frames between frees of dead GPU copies
constexpr int kIdleTextureFrames = 600;  // a texture's GPU copy not drawn for this long is freed

enum SpriteMode { kTextured = 0, kCoverage = 1, kSoftDot = 2, kSoftEdges = 3, kPlain = 4 };
constexpr int kSpriteModes = 5;

struct LightSet {
    int count = 0;
    std::array<Vector3, gles::kMaxLights> direction{};
    std::array<Vector3, gles::kMaxLights> color{};
    Vector3 ambientSky, ambientGround;
};

struct View {
    Matrix4x4 viewProj;
    Vector3 position, forward, right, up;
    bool orthographic = false;
    int cullingMask = -1;
};

// One thing of the transparent pass.
struct TransparentItem {
    enum class Kind { MeshPart, Sprite, Particles, Trail } kind;
    int sortingOrder = 0;
    float distance = 0;  // along the camera's forward axis
    int order = 0;       // scene order, keeps equal items stable
    MeshRenderer* mesh = nullptr;
    int submesh = 0;
    SpriteRenderer* sprite = nullptr;
    ParticleSystem* particles = nullptr;
    TrailRenderer* trail = nullptr;
};

struct OpaqueItem {
    MeshRenderer* renderer;
    int submesh;
    Material* material;
    float distance;  // of the box centre along the camera's forward axis
};

// Upper 3x3 of the inverse transpose: carries normals for any scale.
std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
    const Matrix4x4 inv = model.Inverse();
    std::array<float, 9> out{};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.m[r][c];
    return out;
}

float Determinant3(const Matrix4x4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool OnLayer(const Component& c, int mask) { return LayerMask(mask).Contains(c.gameObject().layer); }

// ---- [SECTION] renderer state and programs ----

class GlesRenderer final : public SceneRenderer {
public:
    GlesRenderer();
    void Render(Engine& engine, const DrawList* overlay) override;
    void Finish() override { glFinish(); }
    FrameImage ReadPixels() override;
    bool SavePng(const std::string& path) override;
    const RenderStats& stats() const override { return stats_; }
    void SetProfiling(bool on) override { profiling_ = on; }

private:
    struct MeshVariant {
        ShaderProgram program;
        int stamp = 0;  // camera pass whose uniforms are set
    };
    MeshVariant& MeshProgram(ShaderKind kind, int lightCount, unsigned features);
    void DrawCamera(Engine& engine, Camera& camera, const LightSet& lights);
    void Collect(const View& view, std::vector<OpaqueItem>& opaque, std::vector<TransparentItem>& transparent);
    void SetFrameUniforms(ShaderProgram& p, const View& view, const LightSet& lights);
    void DrawMeshPart(MeshRenderer& r, int submesh, Material& material, const View& view, const LightSet& lights);
    void BeginSprites(const View& view);
    void SetBlend(BlendMode mode);
    void DrawSprite(SpriteRenderer& s);
    // A sprite drawn as the first transparent item that hides all under it
    // (an opaque texture at full alpha) is drawn without blending, which
    // gives the same pixels for less work...
    bool IsOpaqueBackdrop(const TransparentItem& item);
    // ...and when it covers the whole camera, the camera's colour clear is
    // not needed either.
    bool CoversViewport(const SpriteRenderer& s) const;
    // How many leading sprites an opaque backdrop sprite after them, covering
    // the camera and no farther than any of them, paints over entirely (the
    // wall of a step in front of the room's own wall): they are not drawn.
    std::size_t HiddenLeadingSprites(const View& view, const std::vector<TransparentItem>& transparent);
    void DrawParticles(ParticleSystem& ps, const View& view);
    void DrawTrail(TrailRenderer& t, const View& view, float now);
    void FlushSprites(GLuint texture, int mode);
    void DrawOverlay(const DrawList& overlay, int width, int height);
    // Profiling: waits for the GPU so that the next draw is timed alone...
    void ProbeStart();
    // ...then waits for that draw and counts it under `name`.
    void ProbeEnd(const std::string& name, double pixels);

    // One program per shader kind, number of lights and feature set, built
    // on first use.
    std::unordered_map<unsigned, std::unique_ptr<MeshVariant>> meshPrograms_;
    std::array<ShaderProgram, kSpriteModes> sprites_;  // by SpriteMode
    Matrix4x4 spriteViewProj_;
    gles::MeshCache meshes_;
    gles::TextureCache textures_;
    gles::UniformTexelMemo uniformTexels_;
    DynamicBatch batch_;
    RenderStats stats_;
    int pass_ = 0;  // camera passes drawn so far
    int frames_ = 0;
    int width_ = 0, height_ = 0;
    bool profiling_ = false;
    std::chrono::steady_clock::time_point probeStart_;
    Rect viewport_;  // window pixels of the camera pass being drawn
    Rect fillArea_;  // where the sprite batch's pixels count (viewport or overlay clip)
    std::string batchName_ = "sprite";  // what the next sprite flush is counted as
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<TrailRenderer*> trails_;
    std::vector<ParticleSystem*> particleSystems_;
};

GlesRenderer::GlesRenderer() {
    for (int mode = 0; mode < kSpriteModes; ++mode)
        sprites_[static_cast<std::size_t>(mode)].Build("Sprite", gles::SpriteVertexShader(), gles::SpriteFragmentShader(mode));
}

void GlesRenderer::ProbeStart() {
    if (!profiling_) return;
    glFinish();
    probeStart_ = std::chrono::steady_clock::now();
}

void GlesRenderer::ProbeEnd(const std::string& name, double pixels) {
    if (!profiling_) return;
    glFinish();
    RenderStats::DrawCost& cost = stats_.costs[name];
    ++cost.draws;
    cost.pixels += pixels;
    cost.milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - probeStart_).count();
    stats_.pixels += pixels;
}

GlesRenderer::MeshVariant& GlesRenderer::MeshProgram(ShaderKind kind, int lightCount, unsigned features) {
    const unsigned key = (static_cast<unsigned>(kind) << 8) | (static_cast<unsigned>(lightCount) << 4) | features;
    auto& slot = meshPrograms_[key];
    if (!slot) {
        static constexpr const char* kNames[kMeshKinds] = {"Lit", "Gem", "Metal", "Dirt", "Unlit", "Sprite", "Particle"};
        slot = std::make_unique<MeshVariant>();
        slot->program.Build(kNames[static_cast<int>(kind)], gles::MeshVertexShader(),
                            gles::MeshFragmentShader(kind, lightCount, features));
    }
    return *slot;
}

// ---- [SECTION] frame and cameras ----

void GlesRenderer::Render(Engine& engine, const DrawList* overlay) {
    stats_ = {};
    width_ = std::max(1, engine.screen().width);
    height_ = std::max(1, engine.screen().height);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const std::vector<Camera*> cameras = Camera::allCameras(engine);
    // Black where no camera draws; skipped when the first camera clears the
    // whole surface anyway (a full-screen clear is not free on a software GPU).
    const bool firstClearsAll = !cameras.empty() && cameras.front()->clearFlags == CameraClearFlags::SolidColor &&
                                cameras.front()->rect.x <= 0 && cameras.front()->rect.y <= 0 &&
                                cameras.front()->rect.x + cameras.front()->rect.width >= 1 &&
                                cameras.front()->rect.y + cameras.front()->rect.height >= 1;
    if (!firstClearsAll) {
        ProbeStart();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ProbeEnd("clear", static_cast<double>(width_) * height_);
    }

    LightSet lights;
    for (Light* light : engine.FindObjectsOfType<Light>()) {
        if (!light->isActiveAndEnabled() || lights.count == gles::kMaxLights) continue;
        lights.direction[lights.count] = light->direction().Normalized();
        const Color c = light->color;
        lights.color[lights.count] = Vector3{c.r, c.g, c.b} * light->intensity;
        ++lights.count;
    }
    const RenderSettings& settings = engine.GetService<RenderSettings>();
    const float amb = settings.ambientIntensity;
    lights.ambientSky = Vector3{settings.ambientSky.r, settings.ambientSky.g, settings.ambientSky.b} * amb;
    lights.ambientGround = Vector3{settings.ambientGround.r, settings.ambientGround.g, settings.ambientGround.b} * amb;

    meshRenderers_ = engine.FindObjectsOfType<MeshRenderer>();
    spriteRenderers_ = engine.FindObjectsOfType<SpriteRenderer>();
    trails_ = engine.FindObjectsOfType<TrailRenderer>();
    particleSystems_ = engine.FindObjectsOfType<ParticleSystem>();

    for (Camera* camera : cameras) {
        DrawCamera(engine, *camera, lights);
        ++stats_.cameras;
        // Handlers may change the scene; later cameras see the change.
        camera->RaisePostRender();
    }

    if (overlay && !overlay->quads.empty()) DrawOverlay(*overlay, width_, height_);

    glDisable(GL_SCISSOR_TEST);
    stats_.fullTextureUploads = textures_.fullUploads();
    stats_.partialTextureUploads = textures_.partialUploads();
    stats_.uploadedTexturePixels = static_cast<long long>(textures_.uploadedPixels());
    stats_.meshUploads = meshes_.uploads();
    stats_.textureBytes = static_cast<long long>(textures_.heldBytes());
    textures_.NextFrame();
    if (++frames_ % kPruneEvery == 0) {
        meshes_.Prune();
        textures_.Prune(kIdleTextureFrames);
    }
}

void GlesRenderer::DrawCamera(Engine& engine, Camera& camera, const LightSet& lights) {
    ++pass_;
    const Rect px = camera.pixelRect();
    const int x = static_cast<int>(std::floor(px.x)), y = static_cast<int>(std::floor(px.y));
    const int w = static_cast<int>(std::ceil(px.width)), h = static_cast<int>(std::ceil(px.height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    viewport_ = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    fillArea_ = viewport_;
    View view;
    view.viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Transform& t = camera.transform();
    view.position = t.position();
    view.forward = t.forward();
    view.right = t.right();
    view.up = t.up();
    view.orthographic = camera.orthographic;
    view.cullingMask = camera.cullingMask;

    std::vector<OpaqueItem> opaque;
    std::vector<TransparentItem> transparent;
    Collect(view, opaque, transparent);
    // Opaque: front to back, so hidden pixels fail the depth test before
    // they are shaded (what costs most on a software rasteriser).
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const OpaqueItem& a, const OpaqueItem& b) { return a.distance < b.distance; });
    // Transparent: by sorting order, then back to front.
    std::stable_sort(transparent.begin(), transparent.end(), [](const TransparentItem& a, const TransparentItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });

    spriteViewProj_ = view.viewProj;
    const std::size_t first = HiddenLeadingSprites(view, transparent);
    const bool opaqueBackdrop = first < transparent.size() && IsOpaqueBackdrop(transparent[first]);
    if (opaqueBackdrop && camera.clearFlags == CameraClearFlags::SolidColor &&
        (first > 0 || CoversViewport(*transparent[first].sprite))) {
        ProbeStart();
        glClear(GL_DEPTH_BUFFER_BIT);
        ProbeEnd("clear", 0);
    } else {
        ProbeStart();
        if (camera.clearFlags == CameraClearFlags::SolidColor) {
            const Color c = camera.clearColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera.clearFlags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        if (camera.clearFlags != CameraClearFlags::Nothing)
            ProbeEnd("clear", camera.clearFlags == CameraClearFlags::SolidColor ? static_cast<double>(w) * h : 0.0);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const OpaqueItem& item : opaque) DrawMeshPart(*item.renderer, item.submesh, *item.material, view, lights);

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const float now = engine.time();
    for (const TransparentItem& item : std::span(transparent).subspan(first)) {
        switch (item.kind) {
            case TransparentItem::Kind::MeshPart: {
                Material& m = *item.mesh->sharedMaterials[std::min<std::size_t>(
                    static_cast<std::size_t>(item.submesh), item.mesh->sharedMaterials.size() - 1)];
                SetBlend(m.blend);
                DrawMeshPart(*item.mesh, item.submesh, m, view, lights);
                break;
            }
            case TransparentItem::Kind::Sprite:
                BeginSprites(view);
                if (profiling_) batchName_ = "sprite " + item.sprite->gameObject().name;
                if (opaqueBackdrop && &item == &transparent[first]) {
                    glDisable(GL_BLEND);
                    DrawSprite(*item.sprite);
                    glEnable(GL_BLEND);
                } else {
                    DrawSprite(*item.sprite);
                }
                break;
            case TransparentItem::Kind::Particles:
                BeginSprites(view);
                if (profiling_) batchName_ = "particles " + item.particles->gameObject().name;
                DrawParticles(*item.particles, view);
                break;
            case TransparentItem::Kind::Trail:
                BeginSprites(view);
                if (profiling_) batchName_ = "trail " + item.trail->gameObject().name;
                DrawTrail(*item.trail, view, now);
                break;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool GlesRenderer::IsOpaqueBackdrop(const TransparentItem& item) {
    if (item.kind != TransparentItem::Kind::Sprite) return false;
    const SpriteRenderer& s = *item.sprite;
    if (!s.sprite || !s.sprite->texture) return false;
    Color c = s.color;
    BlendMode blend = BlendMode::Alpha;
    if (auto m = s.sharedMaterial()) c = Mul(c, m->color), blend = m->blend;
    return blend == BlendMode::Alpha && c.a >= 1.0f && uniformTexels_.Opaque(s.sprite->texture);
}

std::size_t GlesRenderer::HiddenLeadingSprites(const View& view, const std::vector<TransparentItem>& transparent) {
    auto range = [&](const SpriteRenderer& s) {
        float nearest = 1e30f, farthest = -1e30f;
        for (const Vector3& c : s.WorldCorners()) {
            const float d = Vector3::Dot(c - view.position, view.forward);
            nearest = std::min(nearest, d), farthest = std::max(farthest, d);
        }
        return std::pair{nearest, farthest};
    };
    // Wherever a hidden sprite passed the depth test, the nearer cover does too.
    std::size_t hidden = 0;
    float nearestBehind = 1e30f;  // of the sprites before index i
    for (std::size_t i = 0; i < transparent.size(); ++i) {
        const TransparentItem& item = transparent[i];
        if (item.kind != TransparentItem::Kind::Sprite || !item.sprite->sprite) break;
        const auto [nearest, farthest] = range(*item.sprite);
        if (i > 0 && farthest <= nearestBehind && IsOpaqueBackdrop(item) && CoversViewport(*item.sprite)) hidden = i;
        nearestBehind = std::min(nearestBehind, nearest);
    }
    return hidden;
}

bool GlesRenderer::CoversViewport(const SpriteRenderer& s) const {
    const auto wc = s.WorldCorners();
    std::array<Vector2, 4> screen{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector4 c = spriteViewProj_ * Vector4(wc[i], 1.0f);
        if (c.w <= 1e-6f) return false;
        screen[i] = {viewport_.x + (c.x / c.w * 0.5f + 0.5f) * viewport_.width,
                     viewport_.y + (c.y / c.w * 0.5f + 0.5f) * viewport_.height};
    }
    return gles::ClippedArea(screen, viewport_) >= viewport_.width * viewport_.height - 0.5f;
}

// ---- [SECTION] scene items: collection and sorting ----

void GlesRenderer::Collect(const View& view, std::vector<OpaqueItem>& opaque,
                           std::vector<TransparentItem>& transparent) {
    int order = 0;
    auto distanceOf = [&](Vector3 p) { return Vector3::Dot(p - view.position, view.forward); };
    for (MeshRenderer* r : meshRenderers_) {
        if (!r->isActiveAndEnabled() || !OnLayer(*r, view.cullingMask) || r->sharedMaterials.empty()) continue;
        Mesh* mesh = r->mesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const float distance = distanceOf(r->bounds().center);
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const std::size_t mi = std::min<std::size_t>(static_cast<std::size_t>(s), r->sharedMaterials.size() - 1);
            Material* m = r->sharedMaterials[mi].get();
            if (!m || mesh->GetTriangles(s).empty()) continue;
            if (m->transparent()) {
                TransparentItem item{TransparentItem::Kind::MeshPart};
                item.sortingOrder = r->sortingOrder;
                item.distance = distance;
                item.order = order++;
                item.mesh = r;
                item.submesh = s;
                transparent.push_back(item);
            } else {
                opaque.push_back({r, s, m, distance});
            }
        }
    }
    for (SpriteRenderer* s : spriteRenderers_) {
        if (!s->isActiveAndEnabled() || !s->sprite || !OnLayer(*s, view.cullingMask)) continue;
        TransparentItem item{TransparentItem::Kind::Sprite};
        item.sortingOrder = s->sortingOrder;
        item.distance = distanceOf(s->transform().position());
        item.order = order++;
        item.sprite = s;
        transparent.push_back(item);
    }
    for (ParticleSystem* ps : particleSystems_) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0 || !OnLayer(*ps, view.cullingMask)) continue;
        TransparentItem item{TransparentItem::Kind::Particles};
        item.sortingOrder = ps->sortingOrder;
        item.distance = distanceOf(ps->transform().position());
        item.order = order++;
        item.particles = ps;
        transparent.push_back(item);
    }
    for (TrailRenderer* t : trails_) {
        if (!t->isActiveAndEnabled() || t->positionCount() == 0 || !OnLayer(*t, view.cullingMask)) continue;
        TransparentItem item{TransparentItem::Kind::Trail};
        item.sortingOrder = t->sortingOrder;
        item.distance = distanceOf(t->transform().position());
        item.order = order++;
        item.trail = t;
        transparent.push_back(item);
    }
}

// ---- [SECTION] meshes ----

void GlesRenderer::SetFrameUniforms(ShaderProgram& p, const View& view, const LightSet& lights) {
    p.Set("u_viewProj", view.viewProj);
    p.Set("u_cameraPos", view.position);
    p.Set("u_cameraForward", view.forward);
    p.Set("u_ortho", view.orthographic ? 1 : 0);
    p.SetArray("u_lightDir", lights.direction.data(), gles::kMaxLights);
    p.SetArray("u_lightColor", lights.color.data(), gles::kMaxLights);
    p.Set("u_ambientSky", lights.ambientSky);
    p.Set("u_ambientGround", lights.ambientGround);
    p.Set("u_mainTex", 0);
    p.Set("u_splashTex", 1);
}

void GlesRenderer::DrawMeshPart(MeshRenderer& r, int submesh, Material& m, const View& view,
                                const LightSet& lights) {
    MeshFilter* filter = r.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    float defaultGloss = 0.3f;
    if (m.shader == ShaderKind::Gem || m.shader == ShaderKind::Dirt) defaultGloss = 0.9f;
    if (m.shader == ShaderKind::Metal) defaultGloss = 0.8f;
    const float gloss = m.GetFloat(MaterialProperty::Glossiness, defaultGloss);
    const float pattern = m.GetFloat(MaterialProperty::Pattern, 0.0f);
    unsigned features = 0;
    if (static_cast<int>(filter->mesh->normals().size()) != filter->mesh->vertexCount()) features |= gles::kFlatNormals;
    if (m.shader == ShaderKind::Lit && gloss > 0.01f) features |= gles::kSpecular;
    if (m.shader == ShaderKind::Metal && pattern > 0.0f) features |= gles::kPattern;

    MeshVariant& variant = MeshProgram(m.shader, lights.count, features);
    ShaderProgram& p = variant.program;
    if (!p.valid()) return;
    p.Use();
    if (variant.stamp != pass_) {
        SetFrameUniforms(p, view, lights);
        variant.stamp = pass_;
    }
    const gles::GpuMesh& gpu = meshes_.Get(filter->mesh);
    if (static_cast<std::size_t>(submesh) >= gpu.submeshes.size()) return;
    const auto range = gpu.submeshes[static_cast<std::size_t>(submesh)];
    if (range.count == 0) return;

    const Matrix4x4 model = r.transform().localToWorldMatrix();
    p.Set("u_model", model);
    const auto normal = NormalMatrix(model);
    p.SetMat3("u_normalMatrix", normal.data());
    p.Set("u_color", m.color);
    p.Set("u_doubleSided", m.doubleSided ? 1 : 0);
    p.Set("u_gloss", gloss);
    p.Set("u_sparkle", m.GetFloat(MaterialProperty::Sparkle, 1.0f));
    p.Set("u_fresnelColor", m.GetColor(MaterialProperty::FresnelColor, Color::white()));
    p.Set("u_pattern", pattern);
    p.Set("u_dirtColor", m.GetColor(MaterialProperty::DirtColor, {0.42f, 0.36f, 0.30f, 1.0f}));
    p.Set("u_dirtStrength", m.GetFloat(MaterialProperty::DirtStrength, 1.0f));

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.mainTexture));
    if (m.shader == ShaderKind::Dirt) {
        auto splash = m.GetTexture(MaterialProperty::SplashTex);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(splash));
        p.Set("u_hasSplash", splash ? 1.0f : 0.0f);
        glActiveTexture(GL_TEXTURE0);
    }

    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Front faces wind clockwise on screen; a mirroring transform flips that.
        glFrontFace(Determinant3(model) < 0 ? GL_CCW : GL_CW);
    }
    glBindVertexArray(gpu.vao);
    ProbeStart();
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.offset) * sizeof(GLuint)));
    if (profiling_) {
        static constexpr const char* kNames[kMeshKinds] = {"Lit", "Gem", "Metal", "Dirt", "Unlit", "Sprite", "Particle"};
        const DrawnFaces faces = m.doubleSided ? DrawnFaces::Both
                                 : Determinant3(model) < 0 ? DrawnFaces::CounterClockwise
                                                           : DrawnFaces::Clockwise;
        const double pixels = CoveredPixels(view.viewProj * model, filter->mesh->vertices(),
                                            filter->mesh->GetTriangles(submesh), viewport_, viewport_, faces);
        ProbeEnd(std::string("mesh ") + kNames[static_cast<int>(m.shader)] + " " + r.gameObject().name, pixels);
    }
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.triangles += range.count / 3;
}

// ---- [SECTION] sprites, particles, trails ----

void GlesRenderer::SetBlend(BlendMode mode) {
    // Destination alpha stays opaque so read-back frames are opaque too.
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

void GlesRenderer::BeginSprites(const View& view) {
    spriteViewProj_ = view.viewProj;
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
}

void GlesRenderer::FlushSprites(GLuint texture, int mode) {
    if (batch_.empty()) return;
    ShaderProgram& p = sprites_[static_cast<std::size_t>(mode)];
    p.Use();
    p.Set("u_viewProj", spriteViewProj_);
    p.Set("u_tex", 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    double pixels = 0;
    if (profiling_) {
        std::vector<Vector3> corners;
        corners.reserve(batch_.vertices().size());
        for (const gles::DynVertex& v : batch_.vertices()) corners.push_back({v.x, v.y, v.z});
        pixels = CoveredPixels(spriteViewProj_, corners, {}, viewport_, fillArea_, DrawnFaces::Both);
    }
    ProbeStart();
    stats_.triangles += batch_.Flush();
    ProbeEnd(batchName_, pixels);
    ++stats_.drawCalls;
}

void GlesRenderer::DrawSprite(SpriteRenderer& s) {
    const Sprite& sp = *s.sprite;
    if (!sp.texture) return;
    const Rect r = sp.pixelRect();
    const float tw = static_cast<float>(sp.texture->width()), th = static_cast<float>(sp.texture->height());
    float u0 = r.x / tw, u1 = (r.x + r.width) / tw, v0 = r.y / th, v1 = (r.y + r.height) / th;
    if (s.flipX) std::swap(u0, u1);
    if (s.flipY) std::swap(v0, v1);
    const auto wc = s.WorldCorners();
    const Vector3 corners[4] = {wc[0], wc[1], wc[2], wc[3]};
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Color c = s.color;
    if (auto m = s.sharedMaterial()) c = Mul(c, m->color);
    SetBlend(s.sharedMaterial() ? s.sharedMaterial()->blend : BlendMode::Alpha);
    batch_.AddQuad(corners, uv, c);
    FlushSprites(textures_.Get(sp.texture), kTextured);
}

void GlesRenderer::DrawParticles(ParticleSystem& ps, const View& view) {
    const Material* m = ps.material.get();
    SetBlend(m ? (m->blend == BlendMode::Opaque ? BlendMode::Alpha : m->blend) : BlendMode::Alpha);
    const Color tint = m ? m->color : Color::white();
    const bool textured = m && m->mainTexture;
    for (const Particle& p : ps.particles()) {
        const Vector3 centre = ps.WorldPosition(p);
        const float half = ps.CurrentSize(p) * 0.5f;
        const float a = p.rotation * Deg2Rad;
        const float ca = std::cos(a), sa = std::sin(a);
        const Vector3 right = (view.right * ca + view.up * sa) * half;
        const Vector3 up = (view.up * ca - view.right * sa) * half;
        const Vector3 corners[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
        static constexpr Vector2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        batch_.AddQuad(corners, kUv, Mul(ps.CurrentColor(p), tint));
    }
    FlushSprites(textures_.Get(textured ? m->mainTexture : nullptr), textured ? kTextured : kSoftDot);
}

void GlesRenderer::DrawTrail(TrailRenderer& t, const View& view, float now) {
    // Points from the tail to the head, the object's current position last.
    std::vector<TrailRenderer::Point> pts(t.points().begin(), t.points().end());
    const Vector3 head = t.transform().position();
    if (pts.empty() || Vector3::Distance(pts.back().position, head) > 1e-5f) pts.push_back({head, now});
    if (pts.size() < 2) return;
    auto m = t.sharedMaterial();
    SetBlend(m ? (m->blend == BlendMode::Opaque ? BlendMode::Alpha : m->blend) : BlendMode::Alpha);
    const Color tint = m ? m->color : Color::white();
    const float life = std::max(t.time, 1e-4f);

    std::vector<Vector3> left(pts.size()), right(pts.size());
    std::vector<Color> colors(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vector3 prev = pts[i == 0 ? 0 : i - 1].position;
        const Vector3 next = pts[std::min(i + 1, pts.size() - 1)].position;
        const Vector3 along = (next - prev).Normalized();
        const Vector3 toCamera = view.orthographic ? -view.forward : (view.position - pts[i].position).Normalized();
        Vector3 side = Vector3::Cross(along, toCamera).Normalized();
        const float age = Clamp01((now - pts[i].time) / life);  // 0 at the head, 1 at the tail
        const float width = Lerp(t.startWidth, t.endWidth, age);
        side = side * (width * 0.5f);
        left[i] = pts[i].position - side;
        right[i] = pts[i].position + side;
        colors[i] = Mul(Color::Lerp(t.startColor, t.endColor, age), tint);
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const float v0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        const float v1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
        const Vector3 corners[4] = {left[i], left[i + 1], right[i + 1], right[i]};
        const Vector2 uv[4] = {{v0, 0}, {v1, 0}, {v1, 1}, {v0, 1}};
        const Color col[4] = {colors[i], colors[i + 1], colors[i + 1], colors[i]};
        batch_.AddQuad(corners, uv, col);
    }
    FlushSprites(textures_.Get(m ? m->mainTexture : nullptr), kSoftEdges);
}

// ---- [SECTION] overlay ----

void GlesRenderer::DrawOverlay(const DrawList& overlay, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    SetBlend(BlendMode::Alpha);
    View view;
    view.viewProj = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    BeginSprites(view);
    glDisable(GL_SCISSOR_TEST);
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    viewport_ = screen;

    const Texture2D* batchTexture = nullptr;
    std::shared_ptr<Texture2D> batchTextureRef;
    bool batchAlphaOnly = false;
    Rect batchClip{};
    auto flush = [&] {
        if (batch_.empty()) return;
        const bool clip = batchClip.width > 0 && batchClip.height > 0;
        fillArea_ = screen;
        if (clip) {
            glEnable(GL_SCISSOR_TEST);
            const int x0 = static_cast<int>(std::floor(batchClip.x)), y0 = static_cast<int>(std::floor(batchClip.y));
            const int x1 = static_cast<int>(std::ceil(batchClip.x + batchClip.width));
            const int y1 = static_cast<int>(std::ceil(batchClip.y + batchClip.height));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            fillArea_ = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(std::max(0, x1 - x0)),
                         static_cast<float>(std::max(0, y1 - y0))};
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const int mode = !batchTextureRef ? kPlain : batchAlphaOnly ? kCoverage : kTextured;
        if (profiling_) batchName_ = mode == kCoverage ? "overlay text" : mode == kPlain ? "overlay plain" : "overlay";
        FlushSprites(textures_.Get(batchTextureRef), mode);
    };
    static const std::shared_ptr<Texture2D> kNoTexture;
    for (const DrawQuad& q : overlay.quads) {
        // A quad over one colour of its texture is the same quad in that
        // colour, without reading the texture.
        Color color = q.color;
        const std::shared_ptr<Texture2D>* texture = &q.texture;
        if (q.texture && !q.alphaOnly) {
            if (const auto texel = uniformTexels_.Find(q.texture, q.uv)) {
                color = Mul(color, Color{texel->r / 255.0f, texel->g / 255.0f, texel->b / 255.0f, texel->a / 255.0f});
                texture = &kNoTexture;
            }
        }
        const bool alphaOnly = *texture && q.alphaOnly;
        if (texture->get() != batchTexture || alphaOnly != batchAlphaOnly || !(q.clip == batchClip)) {
            flush();
            batchTexture = texture->get();
            batchTextureRef = *texture;
            batchAlphaOnly = alphaOnly;
            batchClip = q.clip;
        }
        ++stats_.overlayQuads;
        if (color.a <= 0.0f) continue;  // blends to nothing
        const Vector3 corners[4] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3]};
        const Vector2 uv[4] = {q.uv[0], q.uv[1], q.uv[2], q.uv[3]};
        batch_.AddQuad(corners, uv, color);
    }
    flush();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- [SECTION] read back ----

FrameImage GlesRenderer::ReadPixels() {
    FrameImage image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<std::size_t>(width_) * height_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (Color32& p : image.pixels) p.a = 255;
    return image;
}

bool GlesRenderer::SavePng(const std::string& path) {
    Status written = WritePng(ReadPixels(), path);
    if (!written) LogError(written.error().message);
    return written.ok();
}

}  // namespace

std::unique_ptr<SceneRenderer> MakeGlesRenderer() { return std::make_unique<GlesRenderer>(); }

}  // namespace engine
