// The picture of a sandbox ad on screen: a canvas above the game with a
// darkened backdrop and the ad's card (names in sandbox_ad_network.h). It
// owns its objects: they are made in the constructor, kept across screen
// loads, and destroyed with it.
#pragma once

#include <functional>
#include <string>

#include "platform/ads_sandbox/sandbox_ad_network.h"
#include "platform/gameobject.h"
#include "platform/object.h"

namespace ui {
class Text;
class RectTransform;
}  // namespace ui

namespace engine::ads_sandbox {

struct OverlayContent {
    bool rewarded = false;
    std::string unit;
    SandboxOutcome outcome = SandboxOutcome::Player;
    double adSeconds = 5;
};

class SandboxAdOverlay {
public:
    // `onClose` runs when the close button is pressed.
    SandboxAdOverlay(Engine& engine, const SandboxOverlayOptions& options, const OverlayContent& content,
                     std::function<void()> onClose);
    ~SandboxAdOverlay();
    SandboxAdOverlay(const SandboxAdOverlay&) = delete;
    SandboxAdOverlay& operator=(const SandboxAdOverlay&) = delete;

    // Shows the time played so far (seconds) and whether the reward was given.
    void SetProgress(double elapsed, bool rewardGiven);

private:
    Engine& engine_;
    OverlayContent content_;
    Ref<GameObject> root_;
    Ref<ui::Text> countdown_, hint_;
    Ref<ui::RectTransform> progress_;
    int shownSecond_ = -1;
    bool shownDone_ = false;
};

// The countdown line for `secondsLeft` (whole seconds, rounded up), or the
// finished line once `done`.
std::string CountdownText(bool rewarded, double secondsLeft, bool done);

}  // namespace engine::ads_sandbox
