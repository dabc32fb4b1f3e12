/*
 * Builds and updates the on-screen card of a sandbox ad from objects created in code, with its
 * rounded shapes drawn into small textures. The constructor creates the whole tree under one root
 * and keeps references to the few parts that change; SetProgress then updates the bar, the hint
 * and the countdown as time passes. It keeps no clock and decides no outcome: elapsed time and
 * reward state come from the caller, and a press on the button only runs the callback it was
 * given. The destructor removes the tree through its root, unless the engine has already taken it
 * away.
 */
#include "platform/ads_sandbox/sandbox_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "platform/texture.h"
#include "platform/ui.h"

namespace engine::ads_sandbox {

namespace {

using ui::RectTransform;
using ui::TextAnchor;

// Canvas units of the overlay's layout (the game's portrait reference).
constexpr Vector2 kReference{720, 1280};
// The children's offsets below are fixed numbers that assume this height. The video, for instance,
// is centred 360 below the top and 292 high, so it covers 214 to 506, and the countdown starts at
// 520. A change here or to one row means checking the others.
constexpr Vector2 kCardSize{600, 780};

const Color kBackdrop{0.02f, 0.03f, 0.06f, 0.86f};
const Color kCardColor{0.98f, 0.98f, 0.99f, 1};
const Color kBadgeColor{1.0f, 0.78f, 0.10f, 1};
const Color kInk{0.12f, 0.13f, 0.18f, 1};
const Color kMuted{0.45f, 0.47f, 0.54f, 1};
const Color kVideoColor{0.13f, 0.16f, 0.27f, 1};
const Color kTrackColor{1, 1, 1, 0.18f};
const Color kAccent{0.16f, 0.47f, 0.95f, 1};
const Color kDone{0.14f, 0.62f, 0.34f, 1};

// A white rounded square with soft edges, nine-sliced so it stretches to
// any panel or pill without distorting its corners.
std::shared_ptr<Sprite> RoundedSprite(const char* name, int size, float radius) {
    // Starts as fully transparent white; the loop changes only alpha, so the tint is left to the
    // image that uses the sprite.
    auto texture = std::make_shared<Texture2D>(size, size, Color32{255, 255, 255, 0}, name);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the rounded square's edge (negative inside).
            const float px = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - radius);
            // px and py measure how far the pixel's centre lies beyond the inner square that
            // remains once the corner radius is taken off each side. Both are positive only in a
            // corner.
            const float py = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - radius);
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
            const float distance = outside + std::min(std::max(px, py), 0.0f) - radius;
            // Turns distance into alpha over one pixel around the edge. For size 64 and radius 22,
            // corner pixel (0, 0) has px = py = 21.5 and a distance of about 8.4, so alpha 0;
            // pixel (0, 32) in the middle of a side has distance -0.5, so full alpha.
            const float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            texture->SetPixel32(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(coverage * 255))});
        }
    }
    texture->Apply();
    auto sprite = MakeSprite(texture, name);
    // Rounded up so that the whole curve lies in the unstretched border. Radius 31.5 gives 32, and
    // two such borders fill the 64 pixel pill exactly; a larger radius would need a larger
    // texture.
    const float border = std::ceil(radius);
    sprite->border = {border, border, border, border};
    return sprite;
}

// Shorthand for building the tree. Element and Stretched create a child with its RectTransform,
// and Panel and Label add what is drawn to an object that already exists, so calls can be nested.
class Builder {
public:
    explicit Builder(Engine& engine) : engine_(engine) {}

    GameObject& Element(GameObject& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 position) {
        GameObject& o = engine_.CreateObject(name, &parent.transform());
        o.AddComponent<RectTransform>().Place(anchor, size, position);
        return o;
    }
    GameObject& Stretched(GameObject& parent, const char* name) {
        GameObject& o = engine_.CreateObject(name, &parent.transform());
        o.AddComponent<RectTransform>().Stretch();
        return o;
    }
    // Without a sprite the image is a plain rectangle, as for the backdrop. Panels are left able
    // to take presses; callers switch that off for decoration.
    ui::Image& Panel(GameObject& o, Color color, const std::shared_ptr<Sprite>& sprite = nullptr) {
        auto& image = o.AddComponent<ui::Image>();
        image.color = color;
        if (sprite) {
            image.sprite = sprite;
            image.type = ui::Image::Type::Sliced;
        }
        return image;
    }
    ui::Text& Label(GameObject& o, std::string text, int size, Color color, bool bold = false) {
        auto& label = o.AddComponent<ui::Text>();
        label.text = std::move(text);
        label.fontSize = size;
        label.color = color;
        label.fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
        label.alignment = TextAnchor::MiddleCenter;
        // Text lets presses through to what lies under it; otherwise the "Close" label would cover
        // its own button.
        label.raycastTarget = false;
        return label;
    }

private:
    Engine& engine_;
};

}  // namespace

std::string CountdownText(bool rewarded, double secondsLeft, bool done) {
    if (done) return rewarded ? "Reward granted" : "Ad finished";
    // Rounds up, so 4.2 s left reads "5 s" and the count reaches 0 only at the end. Taking off
    // 1e-9 keeps a remainder such as 4.0000000001 from reading 5, and a negative remainder shows
    // as 0.
    const long whole = std::max(0L, static_cast<long>(std::ceil(secondsLeft - 1e-9)));
    return std::string(rewarded ? "Reward in " : "Ends in ") + std::to_string(whole) + " s";
}

SandboxAdOverlay::SandboxAdOverlay(Engine& engine, const SandboxOverlayOptions& options,
                                   const OverlayContent& content, std::function<void()> onClose)
    : engine_(engine), content_(content) {
    Builder b(engine);
    const auto rounded = RoundedSprite("SandboxAdRounded", 64, 22);
    const auto pill = RoundedSprite("SandboxAdPill", 64, 31.5f);
    const auto bar = RoundedSprite("SandboxAdBar", 16, 6);  // for the 12 units high progress bar

    GameObject& root = engine.CreateObject(kOverlayRootName);
    root_ = &root;
    // Keeps the ad through a screen load. The destructor is then what removes it while the engine
    // lives.
    engine.DontDestroyOnLoad(root);
    root.AddComponent<RectTransform>();
    root.AddComponent<ui::Canvas>().sortingOrder = options.sortingOrder;
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The choice below is made once, from the screen's shape when the ad is built. At 1920 by 1080
    // the scale is 1080 / 1280, about 0.84, which makes the 780 unit card about 658 pixels high.
    scaler.referenceResolution = kReference;
    // A landscape screen scales by its height, so the tall card still fits.
    scaler.matchWidthOrHeight = engine.screen().width > engine.screen().height ? 1.0f : 0.5f;
    root.AddComponent<ui::GraphicRaycaster>();

    // Takes every press that misses the card, as the SDK's own screen would.
    GameObject& backdrop = b.Stretched(root, "Backdrop");
    backdrop.tag = options.blockerTag;
    b.Panel(backdrop, kBackdrop);

    GameObject& card = b.Element(root, "Card", {0.5f, 0.5f}, kCardSize, {});
    card.tag = options.blockerTag;
    b.Panel(card, kCardColor, rounded);

    // Rows anchored at y = 1 hang from the card's top with negative offsets; the button and the
    // unit line, at y = 0, stand on its bottom with positive ones.
    GameObject& badge = b.Element(card, "Badge", {0.5f, 1}, {200, 56}, {0, -62});
    b.Panel(badge, kBadgeColor, pill).raycastTarget = false;
    b.Label(b.Stretched(badge, "Label"), "TEST AD", 28, kInk, true);

    b.Label(b.Element(card, "Title", {0.5f, 1}, {560, 56}, {0, -136}),
            content.rewarded ? "Sandbox rewarded video" : "Sandbox interstitial", 36, kInk, true);
    b.Label(b.Element(card, "Note", {0.5f, 1}, {540, 34}, {0, -180}),
            "No ad network was contacted", 22, kMuted);

    // A stand-in for the video: a dark screen with a play mark and a bar
    // that fills as the countdown runs.
    GameObject& video = b.Element(card, "Video", {0.5f, 1}, {520, 292}, {0, -360});
    b.Panel(video, kVideoColor, rounded).raycastTarget = false;
    b.Label(b.Stretched(video, "Play"), "\u25B6", 110, {1, 1, 1, 0.85f});
    GameObject& track = b.Element(video, "Track", {0.5f, 0}, {460, 12}, {0, 26});
    b.Panel(track, kTrackColor, bar).raycastTarget = false;
    GameObject& progress = b.Element(video, "Progress", {0.5f, 0}, {460, 12}, {0, 26});
    auto& barRect = *progress.GetComponent<RectTransform>();
    // With its pivot on the left, the bar grows only to the right when its width changes. The x of
    // -230 is half the track's 460, which puts both left edges together.
    barRect.pivot = {0, 0.5f};
    barRect.anchoredPosition = {-230, 26};
    b.Panel(progress, content.rewarded ? kBadgeColor : kAccent, bar).raycastTarget = false;
    progress_ = &barRect;

    countdown_ = &b.Label(b.Element(card, "Countdown", {0.5f, 1}, {560, 52}, {0, -546}), "", 34, kAccent, true);
    hint_ = &b.Label(b.Element(card, "Hint", {0.5f, 1}, {560, 32}, {0, -588}),
                     content.rewarded ? "Closing before the end gives no reward" : "Close it whenever you like", 22,
                     kMuted);

    GameObject& close = b.Element(card, "CloseButton", {0.5f, 0}, {320, 84}, {0, 112});
    auto& closeImage = b.Panel(close, kAccent, pill);
    auto& button = close.AddComponent<ui::Button>();
    button.targetGraphic = &closeImage;
    // Runs during the press itself, so the callback should not destroy this overlay directly; the
    // network's only marks the ad for closing.
    button.onClick.Subscribe(std::move(onClose));
    b.Label(b.Stretched(close, "Label"), "Close", 32, Color::white(), true);

    b.Label(b.Element(card, "Unit", {0.5f, 0}, {560, 30}, {0, 40}),
            "unit " + content.unit + "  \u00B7  outcome " + OutcomeName(content.outcome), 18, kMuted);

    // Fills in the empty countdown text and the starting bar width. shownSecond_ starts at -1,
    // which no real second equals, so this first call gets past the unchanged check.
    SetProgress(0, false);
}

SandboxAdOverlay::~SandboxAdOverlay() {
    // The reference reads null once the object has gone. In that case engine_ may be gone too and
    // must not be used.
    GameObject* root = root_.get();
    if (!root) return;  // gone with its engine
    // Hidden at once, so the closed ad takes no press in what is left of the frame.
    root->SetActive(false);
    // Inside a frame Destroy is used and the hiding above covers the time until the object is
    // removed; outside a frame it is removed on the spot.
    if (engine_.inFrame()) engine_.Destroy(*root);
    else engine_.DestroyImmediate(*root);
}

void SandboxAdOverlay::SetProgress(double elapsed, bool rewardGiven) {
    const double total = content_.adSeconds;
    const bool done = elapsed >= total;
    if (RectTransform* bar = progress_.get()) {
        // A countdown of 0 counts as full, which also avoids dividing by zero. At 2 s of 5 the
        // share is 0.4 and the bar is 184 units wide; the minimum of 12 holds for about the first
        // 0.13 s.
        const double share = total > 0 ? std::clamp(elapsed / total, 0.0, 1.0) : 1.0;
        bar->sizeDelta.x = std::max(12.0f, static_cast<float>(460 * share));  // never narrower than its round ends
    }
    if (ui::Text* hint = hint_.get(); hint && rewardGiven) hint->text = "You may close it now";
    // Texts change only when their words do, so labels are not laid out anew each frame.
    const int second = static_cast<int>(std::ceil(std::max(0.0, total - elapsed) - 1e-9));
    // The second is rounded just as in CountdownText, so this test and the words agree. done is
    // compared as well because a sliver below 1e-9 s already rounds to 0 before the ad is done.
    if (second == shownSecond_ && done == shownDone_) return;
    shownSecond_ = second;
    shownDone_ = done;
    // Each part is looked up through its reference, so one that has been destroyed is skipped and
    // the rest still update.
    if (ui::Text* countdown = countdown_.get()) {
        countdown->text = CountdownText(content_.rewarded, total - elapsed, done);
        countdown->color = done ? kDone : kAccent;
    }
}

}  // namespace engine::ads_sandbox
