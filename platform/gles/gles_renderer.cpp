// [SECTION] renderer state and programs
// [SECTION] frame and cameras
// [SECTION] scene items: collection and sorting
// [SECTION] what the frame's draws depend on
// [SECTION] meshes
// [SECTION] sprites, particles, trails
// [SECTION] overlay
// [SECTION] read back
#include "platform/gles/gles_renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <cmath>
#include <span>
#include <unordered_map>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/gles/damage.h"
#include "platform/gles/draw_record.h"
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
using gles::FrameRecord;
using gles::PixelBox;
using gles::ShaderProgram;

constexpr int kMeshKinds = 7;     // ShaderKind values
constexpr int kPruneEvery = 120;  // frames between frees of dead GPU copies
constexpr int kIdleTextureFrames = 600;  // a texture's GPU copy not drawn for this long is freed
// Damage boxes drawn per frame. A draw is made once in each box it reaches,
// so a further box costs the set-up of the draws over it (a mesh's vertices
// again) besides its pixels; boxes are kept apart when that saves more than
// 1/kPixelsPerBox of the screen. (Measured on the final screen at 720 x 1280:
// 32 boxes and 1/256 drew 42 % of the screen a frame where 4 boxes and 1/4
// drew 76 %, median 9.4 ms against 19.3 ms on two CPUs.)
constexpr std::size_t kMostBoxes = 32;
constexpr int kPixelsPerBox = 256;
constexpr std::size_t kMostParticleBoxes = 8;  // boxes a particle system's damage is kept in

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

// One camera's pass, planned before it is drawn: its pixels and view, and
// its scene items in drawing order.
struct CameraPass {
    Camera* camera = nullptr;
    bool drawn = false;  // false for an empty pixel rectangle
    Rect viewport;       // window pixels
    View view;
    std::vector<OpaqueItem> opaque;
    std::vector<TransparentItem> transparent;
    std::size_t first = 0;  // leading transparent items hidden by an opaque backdrop
};

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A sprite's quad as drawn (its sprite has a texture).
struct SpriteQuad {
    Vector3 corners[4];
    Vector2 uv[4];
    Color color;
    BlendMode blend = BlendMode::Alpha;
};

SpriteQuad QuadOf(const SpriteRenderer& s) {
    const Sprite& sp = *s.sprite;
    const Rect r = sp.pixelRect();
    const float tw = static_cast<float>(sp.texture->width()), th = static_cast<float>(sp.texture->height());
    float u0 = r.x / tw, u1 = (r.x + r.width) / tw, v0 = r.y / th, v1 = (r.y + r.height) / th;
    if (s.flipX) std::swap(u0, u1);
    if (s.flipY) std::swap(v0, v1);
    const auto wc = s.WorldCorners();
    SpriteQuad q{{wc[0], wc[1], wc[2], wc[3]}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, s.color};
    if (auto m = s.sharedMaterial()) q.color = Mul(q.color, m->color), q.blend = m->blend;
    return q;
}

// A trail as quads, from the tail to the head.
struct TrailQuad {
    Vector3 corners[4];
    Vector2 uv[4];
    Color colors[4];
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
    void SetSurfaceKeepsPixels(bool keeps) override { keepsPixels_ = keeps; }

private:
    struct MeshVariant {
        ShaderProgram program;
        int stamp = 0;  // camera pass whose uniforms are set
    };
    MeshVariant& MeshProgram(ShaderKind kind, int lightCount, unsigned features);
    void PlanCamera(Camera& camera, CameraPass& pass);
    void DrawCamera(Engine& engine, CameraPass& pass, const LightSet& lights);
    // Writes down what the frame's draws depend on, in drawing order.
    void RecordCamera(const CameraPass& pass, const LightSet& lights, float now);
    void RecordMeshPart(MeshRenderer& r, int submesh, const std::shared_ptr<Material>& material, const CameraPass& pass,
                        PixelBox area);
    void RecordOverlay(const DrawList& overlay);
    // The pixels an overlay quad paints over whatever is under them.
    PixelBox OverlayCover(const DrawQuad& q, PixelBox area);
    // The frame's damage boxes within `area`: each draw from here on is
    // drawn once inside each of them, through the scissor.
    void Scissor(PixelBox area);
    void ClearInScissors(GLbitfield buffers);
    // The scissor boxes a draw whose pixels lie in `box` reaches: a draw is
    // made only inside those, as the others would clip all of it away (on a
    // software rasteriser each draw still costs its vertices and set-up).
    std::span<const PixelBox> ScissorsOver(PixelBox box);
    // Covered pixels (profiling) within the scissor boxes.
    double CoveredInScissors(const Matrix4x4& toClip, std::span<const Vector3> positions, std::span<const int> indices,
                             DrawnFaces faces) const;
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
    // Whether `cover`'s plane is nearer than `behind`'s at every pixel of
    // the viewport (both planar quads; window depth is linear on screen).
    bool NearerAtEveryPixel(const SpriteRenderer& cover, const SpriteRenderer& behind) const;
    // How many leading sprites an opaque backdrop sprite after them, covering
    // the camera and no farther than any of them, paints over entirely (the
    // wall of a step in front of the room's own wall): they are not drawn.
    std::size_t HiddenLeadingSprites(const View& view, const std::vector<TransparentItem>& transparent);
    void DrawParticles(ParticleSystem& ps, const View& view);
    void DrawTrail(TrailRenderer& t, const View& view, float now);
    static void ParticleCorners(const ParticleSystem& ps, const Particle& p, const View& view, Vector3 (&corners)[4]);
    static std::vector<TrailQuad> TrailQuads(const TrailRenderer& t, const View& view, float now);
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
    std::vector<PixelBox> scissors_;  // of the draws being made: the damage within the viewport or overlay clip
    std::vector<PixelBox> drawScissors_;  // of one draw: those of scissors_ it reaches
    std::vector<PixelBox> particleBoxes_;  // of the particle system being written down
    std::vector<Vector3> batchPoints_;     // the corners of the sprite batch being drawn
    std::string batchName_ = "sprite";  // what the next sprite flush is counted as
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<TrailRenderer*> trails_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<CameraPass> passes_;
    // Damage-region redraw: when the surface keeps its pixels from frame to
    // frame, only the box where this frame's draws differ from the last
    // frame's is drawn again (the scissor box); elsewhere the last frame's
    // pixels are already this frame's.
    bool keepsPixels_ = false;
    FrameRecord record_, lastRecord_;
    std::vector<PixelBox> damage_;  // of the frame being drawn: disjoint boxes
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

    // Every camera is planned and written down before anything is drawn, to
    // know the damage; unless a camera's post-render handlers could change
    // the scene that a later camera draws: then the frame is drawn whole,
    // each camera planned just before it draws.
    const PixelBox screen{0, 0, width_, height_};
    bool planAhead = true;
    for (std::size_t i = 0; i + 1 < cameras.size(); ++i)
        if (cameras[i]->onPostRender.HasHandlers()) planAhead = false;
    passes_.resize(cameras.size());
    record_.Clear();
    damage_ = {screen};
    if (planAhead) {
        record_.Begin();
        record_.Add(width_);
        record_.Add(height_);
        record_.Add(firstClearsAll);
        record_.End(screen);
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            PlanCamera(*cameras[i], passes_[i]);
            RecordCamera(passes_[i], lights, engine.time());
        }
        if (overlay) RecordOverlay(*overlay);
        if (keepsPixels_)
            damage_ = gles::DisjointBoxes(FrameRecord::Damage(lastRecord_, record_, screen), kMostBoxes,
                                          gles::Area(screen) / kPixelsPerBox);
        std::swap(record_, lastRecord_);
        record_.Clear();
    } else {
        lastRecord_.Clear();
    }
    for (const PixelBox& box : damage_) stats_.redrawnPixels += gles::Area(box);

    if (!firstClearsAll) {
        Scissor(screen);
        ProbeStart();
        glClearColor(0, 0, 0, 1);
        ClearInScissors(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ProbeEnd("clear", static_cast<double>(stats_.redrawnPixels));
    }

    for (std::size_t i = 0; i < cameras.size(); ++i) {
        if (!planAhead) PlanCamera(*cameras[i], passes_[i]);
        DrawCamera(engine, passes_[i], lights);
        ++stats_.cameras;
        // Handlers may change the scene; later cameras see the change.
        cameras[i]->RaisePostRender();
    }

    if (overlay && !overlay->quads.empty()) DrawOverlay(*overlay, width_, height_);

    glDisable(GL_SCISSOR_TEST);
    for (CameraPass& pass : passes_) pass.camera = nullptr;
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

void GlesRenderer::Scissor(PixelBox area) {
    scissors_.clear();
    for (const PixelBox& box : damage_)
        if (const PixelBox in = gles::Intersect(box, area); !in.empty()) scissors_.push_back(in);
    glEnable(GL_SCISSOR_TEST);
}

void GlesRenderer::ClearInScissors(GLbitfield buffers) {
    for (const PixelBox& box : scissors_) {
        glScissor(box.x0, box.y0, box.width(), box.height());
        glClear(buffers);
    }
}

std::span<const PixelBox> GlesRenderer::ScissorsOver(PixelBox box) {
    drawScissors_.clear();
    for (const PixelBox& scissor : scissors_)
        if (const PixelBox in = gles::Intersect(scissor, box); !in.empty()) drawScissors_.push_back(scissor);
    return drawScissors_;
}

double GlesRenderer::CoveredInScissors(const Matrix4x4& toClip, std::span<const Vector3> positions,
                                       std::span<const int> indices, DrawnFaces faces) const {
    double pixels = 0;
    for (const PixelBox& box : scissors_) {
        const Rect clip{static_cast<float>(box.x0), static_cast<float>(box.y0), static_cast<float>(box.width()),
                        static_cast<float>(box.height())};
        pixels += CoveredPixels(toClip, positions, indices, viewport_, clip, faces);
    }
    return pixels;
}

void GlesRenderer::PlanCamera(Camera& camera, CameraPass& pass) {
    pass.camera = &camera;
    pass.opaque.clear();
    pass.transparent.clear();
    pass.first = 0;
    const Rect px = camera.pixelRect();
    const int x = static_cast<int>(std::floor(px.x)), y = static_cast<int>(std::floor(px.y));
    const int w = static_cast<int>(std::ceil(px.width)), h = static_cast<int>(std::ceil(px.height));
    pass.drawn = w > 0 && h > 0;
    if (!pass.drawn) return;
    pass.viewport = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    View& view = pass.view;
    view.viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Transform& t = camera.transform();
    view.position = t.position();
    view.forward = t.forward();
    view.right = t.right();
    view.up = t.up();
    view.orthographic = camera.orthographic;
    view.cullingMask = camera.cullingMask;

    Collect(view, pass.opaque, pass.transparent);
    // Opaque: front to back, so hidden pixels fail the depth test before
    // they are shaded (what costs most on a software rasteriser).
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                     [](const OpaqueItem& a, const OpaqueItem& b) { return a.distance < b.distance; });
    // Transparent: by sorting order, then back to front.
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) {
                         if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                         if (a.distance != b.distance) return a.distance > b.distance;
                         return a.order < b.order;
                     });
    viewport_ = pass.viewport;
    spriteViewProj_ = view.viewProj;
    pass.first = HiddenLeadingSprites(view, pass.transparent);
}

void GlesRenderer::DrawCamera(Engine& engine, CameraPass& pass, const LightSet& lights) {
    ++pass_;
    if (!pass.drawn) return;
    Camera& camera = *pass.camera;
    const View& view = pass.view;
    const Rect& vp = pass.viewport;
    const int w = static_cast<int>(vp.width), h = static_cast<int>(vp.height);
    glViewport(static_cast<int>(vp.x), static_cast<int>(vp.y), w, h);
    Scissor(gles::BoxOf(vp));
    glDepthMask(GL_TRUE);
    viewport_ = vp;
    const std::vector<OpaqueItem>& opaque = pass.opaque;
    const std::vector<TransparentItem>& transparent = pass.transparent;

    spriteViewProj_ = view.viewProj;
    const std::size_t first = pass.first;
    double clearedPixels = 0;
    for (const PixelBox& box : scissors_) clearedPixels += static_cast<double>(gles::Area(box));
    const bool opaqueBackdrop = first < transparent.size() && IsOpaqueBackdrop(transparent[first]);
    if (opaqueBackdrop && camera.clearFlags == CameraClearFlags::SolidColor &&
        (first > 0 || CoversViewport(*transparent[first].sprite))) {
        ProbeStart();
        ClearInScissors(GL_DEPTH_BUFFER_BIT);
        ProbeEnd("clear", 0);
    } else {
        ProbeStart();
        if (camera.clearFlags == CameraClearFlags::SolidColor) {
            const Color c = camera.clearColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            ClearInScissors(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera.clearFlags == CameraClearFlags::Depth) {
            ClearInScissors(GL_DEPTH_BUFFER_BIT);
        }
        if (camera.clearFlags != CameraClearFlags::Nothing)
            ProbeEnd("clear", camera.clearFlags == CameraClearFlags::SolidColor ? clearedPixels : 0.0);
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
    // Wherever a hidden sprite passed the depth test, the nearer cover does
    // too: the cover is wholly nearer than all of them, or (a camera looking
    // at tilted walls) its plane is nearer at every pixel of the viewport.
    std::size_t hidden = 0;
    float nearestBehind = 1e30f;  // of the sprites before index i
    for (std::size_t i = 0; i < transparent.size(); ++i) {
        const TransparentItem& item = transparent[i];
        if (item.kind != TransparentItem::Kind::Sprite || !item.sprite->sprite) break;
        const auto [nearest, farthest] = range(*item.sprite);
        // The geometry first: whether a texture is opaque may take a scan of it.
        if (i > 0 && CoversViewport(*item.sprite)) {
            bool nearer = farthest <= nearestBehind;
            for (std::size_t j = 0; j < i && !nearer; ++j) {
                if (!NearerAtEveryPixel(*item.sprite, *transparent[j].sprite)) break;
                nearer = j + 1 == i;
            }
            if (nearer && IsOpaqueBackdrop(item)) hidden = i;
        }
        nearestBehind = std::min(nearestBehind, nearest);
    }
    return hidden;
}

namespace {

// A sprite's depth after projection (NDC) as a function of NDC x and y:
// z = a x + b y + c, or nothing when it cannot be judged (a corner at or
// behind the eye, the plane seen edge on).
std::optional<std::array<double, 3>> DepthPlane(const SpriteRenderer& s, const Matrix4x4& viewProj) {
    const auto wc = s.WorldCorners();
    std::array<std::array<double, 3>, 4> p{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector4 c = viewProj * Vector4(wc[i], 1.0f);
        if (!(c.w > 1e-6f)) return std::nullopt;
        p[i] = {static_cast<double>(c.x) / c.w, static_cast<double>(c.y) / c.w, static_cast<double>(c.z) / c.w};
    }
    const double ux = p[1][0] - p[0][0], uy = p[1][1] - p[0][1], uz = p[1][2] - p[0][2];
    const double vx = p[3][0] - p[0][0], vy = p[3][1] - p[0][1], vz = p[3][2] - p[0][2];
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (!(std::abs(nz) > 1e-9)) return std::nullopt;
    const double a = -nx / nz, b = -ny / nz;
    return std::array<double, 3>{a, b, p[0][2] - a * p[0][0] - b * p[0][1]};
}

}  // namespace

bool GlesRenderer::NearerAtEveryPixel(const SpriteRenderer& cover, const SpriteRenderer& behind) const {
    // The depth difference of two planes is linear on screen: nearer at the
    // viewport's four corners is nearer everywhere in it. The margin stays
    // far above the rasteriser's rounding of depth.
    constexpr double kMargin = 1e-4;
    const auto front = DepthPlane(cover, spriteViewProj_);
    const auto back = DepthPlane(behind, spriteViewProj_);
    if (!front || !back) return false;
    for (const double x : {-1.0, 1.0})
        for (const double y : {-1.0, 1.0}) {
            const double zf = (*front)[0] * x + (*front)[1] * y + (*front)[2];
            const double zb = (*back)[0] * x + (*back)[1] * y + (*back)[2];
            if (!(zf + kMargin <= zb)) return false;
        }
    return true;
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

// ---- [SECTION] what the frame's draws depend on ----

namespace {
// The kind of each written draw, so that draws of different kinds never compare equal.
enum class Drawn : unsigned char { Camera, MeshPart, Sprite, Particles, Trail, OverlayQuad };
}  // namespace

void GlesRenderer::RecordCamera(const CameraPass& pass, const LightSet& lights, float now) {
    const PixelBox area = gles::Intersect(gles::BoxOf(pass.viewport), {0, 0, width_, height_});
    const Camera& camera = *pass.camera;
    record_.Begin();
    record_.Add(Drawn::Camera);
    record_.Add(pass.drawn);
    if (!pass.drawn) return record_.End({});
    // The view and the lights change the look of every mesh: the whole
    // viewport is damaged when they move.
    record_.Add(pass.viewport);
    record_.Add(camera.clearFlags);
    record_.Add(camera.clearColor);
    const View& view = pass.view;
    record_.Add(view.viewProj);
    record_.Add(view.position);
    record_.Add(view.forward);
    record_.Add(view.right);
    record_.Add(view.up);
    record_.Add(view.orthographic);
    record_.Add(view.cullingMask);
    record_.Add(lights.count);
    record_.Add(lights.direction);
    record_.Add(lights.color);
    record_.Add(lights.ambientSky);
    record_.Add(lights.ambientGround);
    record_.End(area);

    for (const OpaqueItem& item : pass.opaque) {
        const auto& materials = item.renderer->sharedMaterials;
        RecordMeshPart(*item.renderer, item.submesh,
                       materials[std::min<std::size_t>(static_cast<std::size_t>(item.submesh), materials.size() - 1)],
                       pass, area);
    }
    for (const TransparentItem& item : pass.transparent) {
        switch (item.kind) {
            case TransparentItem::Kind::MeshPart: {
                const auto& materials = item.mesh->sharedMaterials;
                RecordMeshPart(*item.mesh, item.submesh,
                               materials[std::min<std::size_t>(static_cast<std::size_t>(item.submesh),
                                                               materials.size() - 1)],
                               pass, area);
                break;
            }
            case TransparentItem::Kind::Sprite: {
                const SpriteRenderer& s = *item.sprite;
                record_.Begin();
                record_.Add(Drawn::Sprite);
                gles::AddTexture(record_, s.sprite->texture);
                PixelBox box;
                if (s.sprite->texture) {
                    const SpriteQuad q = QuadOf(s);
                    record_.Add(q.corners);
                    record_.Add(q.uv);
                    record_.Add(q.color);
                    record_.Add(q.blend);
                    box = gles::ScreenBox(view.viewProj, q.corners, pass.viewport, area);
                }
                record_.End(box);
                break;
            }
            case TransparentItem::Kind::Particles: {
                const ParticleSystem& ps = *item.particles;
                record_.Begin();
                record_.Add(Drawn::Particles);
                gles::AddMaterial(record_, ps.material);
                // Particles flying apart damage their own boxes (joined a
                // few together), not the one box around them all.
                particleBoxes_.clear();
                for (const Particle& p : ps.particles()) {
                    Vector3 corners[4];
                    ParticleCorners(ps, p, view, corners);
                    record_.Add(corners);
                    record_.Add(ps.CurrentColor(p));
                    particleBoxes_.push_back(gles::ScreenBox(view.viewProj, corners, pass.viewport, area));
                }
                record_.EndParts(gles::DisjointBoxes(particleBoxes_, kMostParticleBoxes, gles::Area(area) / kPixelsPerBox));
                break;
            }
            case TransparentItem::Kind::Trail: {
                const TrailRenderer& t = *item.trail;
                record_.Begin();
                record_.Add(Drawn::Trail);
                gles::AddMaterial(record_, t.sharedMaterial());
                std::vector<Vector3> all;
                for (const TrailQuad& q : TrailQuads(t, view, now)) {
                    record_.Add(q);
                    all.insert(all.end(), q.corners, q.corners + 4);
                }
                record_.End(gles::ScreenBox(view.viewProj, all, pass.viewport, area));
                break;
            }
        }
    }
}

void GlesRenderer::RecordMeshPart(MeshRenderer& r, int submesh, const std::shared_ptr<Material>& material,
                                  const CameraPass& pass, PixelBox area) {
    const MeshFilter* filter = r.GetComponent<MeshFilter>();
    const std::shared_ptr<Mesh> mesh = filter ? filter->mesh : nullptr;
    record_.Begin();
    record_.Add(Drawn::MeshPart);
    record_.Add(mesh.get());
    PixelBox box;
    if (mesh) {
        record_.Add(mesh->version());
        record_.Keep(mesh);
        record_.Add(submesh);
        const Matrix4x4 model = r.transform().localToWorldMatrix();
        record_.Add(model);
        gles::AddMaterial(record_, material);
        const Vector3 lo = mesh->bounds().min(), hi = mesh->bounds().max();
        const Vector3 corners[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                                    {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
        box = gles::ScreenBox(pass.view.viewProj * model, corners, pass.viewport, area);
    }
    record_.End(box);
}

void GlesRenderer::RecordOverlay(const DrawList& overlay) {
    const PixelBox screen{0, 0, width_, height_};
    for (const DrawQuad& q : overlay.quads) {
        record_.Begin();
        record_.Add(Drawn::OverlayQuad);
        gles::AddTexture(record_, q.texture);
        record_.Add(q.corners);
        record_.Add(q.uv);
        record_.Add(q.color);
        record_.Add(q.clip);
        record_.Add(q.alphaOnly);
        const bool clip = q.clip.width > 0 && q.clip.height > 0;
        const PixelBox area = clip ? gles::Intersect(gles::BoxOf(q.clip), screen) : screen;
        record_.End(gles::ScreenBox(q.corners, area), OverlayCover(q, area));
    }
}

PixelBox GlesRenderer::OverlayCover(const DrawQuad& q, PixelBox area) {
    // The overlay is drawn last, without depth, blending by alpha: a quad
    // at full alpha paints its pixels whatever was under them. Its colour
    // as DrawOverlay draws it: one texel's colour, or the texture's.
    if (q.alphaOnly || q.color.a < 1.0f) return {};
    bool opaque = !q.texture;
    if (q.texture) {
        if (const auto texel = uniformTexels_.Find(q.texture, q.uv)) opaque = texel->a == 255;
        else opaque = uniformTexels_.Opaque(q.texture);
    }
    return opaque ? gles::InnerBox(q.corners, area) : PixelBox{};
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
    const Vector3 lo = filter->mesh->bounds().min(), hi = filter->mesh->bounds().max();
    const Vector3 corners[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                                {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
    const std::span<const PixelBox> scissors =
        ScissorsOver(gles::ScreenBox(view.viewProj * model, corners, viewport_, gles::BoxOf(viewport_)));
    if (scissors.empty()) return;
    glBindVertexArray(gpu.vao);
    ProbeStart();
    for (const PixelBox& box : scissors) {
        glScissor(box.x0, box.y0, box.width(), box.height());
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.offset) * sizeof(GLuint)));
    }
    if (profiling_) {
        static constexpr const char* kNames[kMeshKinds] = {"Lit", "Gem", "Metal", "Dirt", "Unlit", "Sprite", "Particle"};
        const DrawnFaces faces = m.doubleSided ? DrawnFaces::Both
                                 : Determinant3(model) < 0 ? DrawnFaces::CounterClockwise
                                                           : DrawnFaces::Clockwise;
        const double pixels =
            CoveredInScissors(view.viewProj * model, filter->mesh->vertices(), filter->mesh->GetTriangles(submesh), faces);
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
        pixels = CoveredInScissors(spriteViewProj_, corners, {}, DrawnFaces::Both);
    }
    std::vector<Vector3>& points = batchPoints_;
    points.clear();
    for (const gles::DynVertex& v : batch_.vertices()) points.push_back({v.x, v.y, v.z});
    const std::span<const PixelBox> scissors =
        ScissorsOver(gles::ScreenBox(spriteViewProj_, points, viewport_, gles::BoxOf(viewport_)));
    if (scissors.empty()) return batch_.Clear();
    ProbeStart();
    stats_.triangles += batch_.Flush(scissors);
    ProbeEnd(batchName_, pixels);
    ++stats_.drawCalls;
}

void GlesRenderer::DrawSprite(SpriteRenderer& s) {
    if (!s.sprite->texture) return;
    const SpriteQuad q = QuadOf(s);
    SetBlend(q.blend);
    batch_.AddQuad(q.corners, q.uv, q.color);
    FlushSprites(textures_.Get(s.sprite->texture), kTextured);
}

void GlesRenderer::DrawParticles(ParticleSystem& ps, const View& view) {
    const Material* m = ps.material.get();
    SetBlend(m ? (m->blend == BlendMode::Opaque ? BlendMode::Alpha : m->blend) : BlendMode::Alpha);
    const Color tint = m ? m->color : Color::white();
    const bool textured = m && m->mainTexture;
    for (const Particle& p : ps.particles()) {
        Vector3 corners[4];
        ParticleCorners(ps, p, view, corners);
        static constexpr Vector2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        batch_.AddQuad(corners, kUv, Mul(ps.CurrentColor(p), tint));
    }
    FlushSprites(textures_.Get(textured ? m->mainTexture : nullptr), textured ? kTextured : kSoftDot);
}

void GlesRenderer::ParticleCorners(const ParticleSystem& ps, const Particle& p, const View& view,
                                   Vector3 (&corners)[4]) {
    const Vector3 centre = ps.WorldPosition(p);
    const float half = ps.CurrentSize(p) * 0.5f;
    const float a = p.rotation * Deg2Rad;
    const float ca = std::cos(a), sa = std::sin(a);
    const Vector3 right = (view.right * ca + view.up * sa) * half;
    const Vector3 up = (view.up * ca - view.right * sa) * half;
    corners[0] = centre - right - up;
    corners[1] = centre + right - up;
    corners[2] = centre + right + up;
    corners[3] = centre - right + up;
}

void GlesRenderer::DrawTrail(TrailRenderer& t, const View& view, float now) {
    const std::vector<TrailQuad> quads = TrailQuads(t, view, now);
    if (quads.empty()) return;
    auto m = t.sharedMaterial();
    SetBlend(m ? (m->blend == BlendMode::Opaque ? BlendMode::Alpha : m->blend) : BlendMode::Alpha);
    for (const TrailQuad& q : quads) batch_.AddQuad(q.corners, q.uv, q.colors);
    FlushSprites(textures_.Get(m ? m->mainTexture : nullptr), kSoftEdges);
}

std::vector<TrailQuad> GlesRenderer::TrailQuads(const TrailRenderer& t, const View& view, float now) {
    // Points from the tail to the head, the object's current position last.
    std::vector<TrailRenderer::Point> pts(t.points().begin(), t.points().end());
    const Vector3 head = t.transform().position();
    if (pts.empty() || Vector3::Distance(pts.back().position, head) > 1e-5f) pts.push_back({head, now});
    if (pts.size() < 2) return {};
    auto m = t.sharedMaterial();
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
    std::vector<TrailQuad> quads(pts.size() - 1);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const float v0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        const float v1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
        quads[i] = {{left[i], left[i + 1], right[i + 1], right[i]},
                    {{v0, 0}, {v1, 0}, {v1, 1}, {v0, 1}},
                    {colors[i], colors[i + 1], colors[i + 1], colors[i]}};
    }
    return quads;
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
        Scissor(clip ? gles::BoxOf(batchClip) : gles::BoxOf(screen));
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
