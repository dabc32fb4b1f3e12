// [SECTION] pointer actions
// [SECTION] looking at the game: buttons, the stone, cut lines
// [SECTION] the steps of an order
#include "app/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <string>
#include <utility>

#include "cutting/contour_picker_widget.h"
#include "cutting/user_stones.h"
#include "flow/custom_tags.h"
#include "flow/final_screen_controller.h"
#include "flow/game_controller.h"
#include "flow/loading.h"
#include "flow/money_progress.h"
#include "flow/order_screen_controller.h"
#include "melting/melting_screen_controller.h"
#include "orders/chest_button_controller.h"
#include "orders/chest_popup_controller.h"
#include "orders/complex_order_controller.h"
#include "orders/key_controller.h"
#include "orders/new_decor_popup.h"
#include "orders/new_tool_popup.h"
#include "orders/order_completed_popup.h"
#include "orders/user_decors.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "player/saturating.h"
#include "player/user_data.h"
#include "polishing/polish_machine.h"
#include "polishing/tools_picker_widget.h"
#include "shops/shop_contour_tab_controller.h"
#include "shops/shop_tabs_controller.h"

namespace app {

using engine::Vector2;
using engine::Vector3;

namespace {

using Steps = GameController::Steps;

constexpr float kPi = 3.14159265f;
constexpr float kLineClearance = 0.07f;    // world units between a cut line and the ordered shape
constexpr int kLineFrames = 8;             // frames a cut line takes to draw
constexpr int kSettleFrames = 8;           // frames to let a cut land before the next look
constexpr float kSwipePixels = 220;        // the insert swipe, downward
constexpr float kMeltHoldBelow = 0.74f;    // temperature under which the bot holds the finger down
constexpr float kMeltReleaseAbove = 0.77f; // and over which it lets go (the green zone is 0.68..0.83)
constexpr double kPickerLookSeconds = 1.0;  // the melting screen shows its metal picker before the first hold
constexpr int kPasses = 3;                 // rounds of cut lines, each closer and with more directions
constexpr double kAdAnswerSeconds = 4.0;   // an ad press unanswered (no overlay either) this long is given up
constexpr double kClosePressSeconds = 1.0;  // between presses of an ad's close button
constexpr double kPopupLookSeconds = 4.5;   // the order-completed popup's bars grow before continue
constexpr double kRatingReadSeconds = 1.5;  // the rating popup is up this long before the bot closes it
constexpr double kShopStepSeconds = 3.0;    // a shop window, its buy or its sweep that takes longer is given up
constexpr double kChestLookSeconds = 0.8;   // the chest popup is looked at this long before each press
constexpr int kRelayedSettleFrames = 2;      // after a release sent through a pointer output
constexpr int kConsentReadFrames = 20;      // the privacy-policy panel is up this long before the bot accepts it

// The sandbox ad network's overlay (platform/ads_sandbox, named here so the
// bot does not link it): a root object whose children are on screen while an
// ad plays, a countdown ("Reward in 3 s") and a close button that may show
// from the start, though closing a rewarded ad early forfeits the reward.
constexpr const char* kAdOverlay = "SandboxAd";
constexpr const char* kAdCountdown = "SandboxAd/Card/Countdown";
constexpr const char* kAdCloseButton = "SandboxAd/Card/CloseButton";

// Orders 2, 5, 8, ... try the rewarded ads.
bool AdOrder(int number) { return number % 3 == 2; }

struct Action {
    enum class Kind { Press, Move, Release, Wait } kind;
    Vector2 at;
    int frames = 0;
};

struct CutLine {
    Vector2 from, to;  // screen pixels
};

// ---- [SECTION] looking at the game: buttons, the stone, cut lines ----

bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

bool Usable(const ui::Selectable* control) {
    return control && control->gameObject().activeInHierarchy() && control->IsInteractable();
}

// Whether the overlay's countdown still counts ("... 3 s"); false when it
// reads otherwise ("Reward granted") or there is none.
bool AdCountdownRunning(engine::Engine& e) {
    const engine::GameObject* object = e.Find(kAdCountdown);
    const ui::Text* countdown = object ? object->GetComponent<ui::Text>() : nullptr;
    if (!countdown) return false;
    const std::string& text = countdown->text;
    return text.size() >= 3 && text.compare(text.size() - 2, 2, " s") == 0 &&
           std::isdigit(static_cast<unsigned char>(text[text.size() - 3]));
}

bool AdOverlayShown(engine::Engine& e) {
    const engine::GameObject* root = e.Find(kAdOverlay);
    if (!root) return false;
    const engine::Transform& t = root->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i).gameObject().activeSelf()) return true;
    return false;
}

// A slot of the contour picker behind a rewarded ad that is offered and
// still locked; -1 when none.
int RewardedSlot(const ContourPickerWidget& picker) {
    for (int slot = 0; slot < static_cast<int>(picker.items.size()); ++slot)
        if (picker.slotOffered(slot) && picker.slotBehindAd(slot) && !picker.slotUnlocked(slot) &&
            Usable(picker.items[slot].itemButton.get()))
            return slot;
    return -1;
}

Vector2 CentreOf(const engine::Component& control) {
    const auto* rect = control.GetComponent<ui::RectTransform>();
    if (!rect) return {};
    const engine::Rect r = rect->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Whether a press at `at` would land on a control that keeps it from the world.
bool OnBlockingControl(engine::Engine& e, Vector2 at) {
    auto* system = e.FindService<ui::UISystem>();
    if (!system) return false;
    for (const ui::RaycastResult& hit : system->Raycast(at))
        if (hit.tag == CustomTags::StopsWorldInteractions) return true;
    return false;
}

// The screen rectangle of a renderer's world box.
bool ScreenBox(const engine::Camera& camera, const engine::Renderer& renderer, Vector2& min, Vector2& max) {
    const engine::Bounds b = renderer.bounds();
    if (b.extents.SqrMagnitude() <= 0) return false;
    min = {1e9f, 1e9f};
    max = {-1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        const Vector3 c{b.center.x + (i & 1 ? b.extents.x : -b.extents.x), b.center.y + (i & 2 ? b.extents.y : -b.extents.y),
                        b.center.z + (i & 4 ? b.extents.z : -b.extents.z)};
        const Vector3 s = camera.WorldToScreenPoint(c);
        min = {std::min(min.x, s.x), std::min(min.y, s.y)};
        max = {std::max(max.x, s.x), std::max(max.y, s.y)};
    }
    return true;
}

// The cut-line input sees a pixel p as the point W(p) on the stone plane
// (the camera's point at depth 0, lowered by the input's fixed offset, on
// z = 0). W is affine; this inverts it.
struct LineMapping {
    Vector2 origin, ex, ey;  // W(0,0) and the changes per pixel in x and y

    static LineMapping Of(const engine::Camera& camera) {
        auto w = [&](float x, float y) {
            const Vector3 p = camera.ScreenToWorldPoint({x, y, 0});
            return Vector2{p.x, p.y + GameController::PlaneOffsetY};
        };
        LineMapping m;
        m.origin = w(0, 0);
        m.ex = w(100, 0) - m.origin;
        m.ey = w(0, 100) - m.origin;
        m.ex = m.ex / 100.0f;
        m.ey = m.ey / 100.0f;
        return m;
    }
    Vector2 ToPixel(Vector2 world) const {
        const Vector2 d = world - origin;
        const float det = ex.x * ey.y - ex.y * ey.x;
        if (std::fabs(det) < 1e-12f) return {};
        return {(d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det};
    }
};

std::vector<Vector2> Hull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vector2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

// Clips the segment a-b to the rectangle [min, max]; false when nothing is left.
bool Clip(Vector2& a, Vector2& b, Vector2 min, Vector2 max) {
    float t0 = 0, t1 = 1;
    const Vector2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - min.x, max.x - a.x, a.y - min.y, max.y - a.y};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(p[i]) < 1e-9f) {
            if (q[i] < 0) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 >= t1) return false;
    const Vector2 a0 = a;
    a = a0 + d * t0;
    b = a0 + d * t1;
    return true;
}

// Lines just outside the ordered shape, as a player would draw them: one
// along each side of the shape's outline (and, in later passes, more
// directions), `clearance` away from it, in screen pixels within `safeMin`
// to `safeMax`.
std::vector<CutLine> PlanCutLines(engine::Engine& e, const GameController& game, int pass, Vector2 safeMin, Vector2 safeMax) {
    std::vector<CutLine> lines;
    engine::Camera* camera = engine::Camera::main(e);
    const engine::MeshCollider* shape = game._cutCollider.get();
    if (!camera || !shape || !shape->sharedMesh) return lines;
    std::vector<Vector2> points;
    for (Vector3 v : shape->sharedMesh->vertices()) {
        const Vector3 w = shape->transform().TransformPoint(v);
        points.push_back({w.x, w.y});
    }
    const std::vector<Vector2> hull = Hull(points);
    if (hull.size() < 3) return lines;
    Vector2 centre;
    for (Vector2 p : hull) centre += p;
    centre = centre / static_cast<float>(hull.size());

    // Directions: the outward normals of the hull's sides, then evenly spread ones.
    std::vector<float> angles;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
        angles.push_back(std::atan2(-(b.x - a.x), b.y - a.y));
    }
    const int extra = 8 << pass;
    for (int i = 0; i < extra; ++i) angles.push_back(2 * kPi * static_cast<float>(i) / static_cast<float>(extra));
    // Around the stone in order, so the pieces fall one after the other.
    std::sort(angles.begin(), angles.end());

    const float clearance = kLineClearance / static_cast<float>(1 << pass);
    const LineMapping mapping = LineMapping::Of(*camera);
    for (float a : angles) {
        const Vector2 n{std::cos(a), std::sin(a)};
        float reach = -1e9f;
        for (Vector2 p : hull) reach = std::max(reach, Vector2::Dot(p, n));
        const Vector2 on = centre + n * (reach + clearance - Vector2::Dot(centre, n));
        const Vector2 along{-n.y, n.x};
        Vector2 from = mapping.ToPixel(on - along * 4.0f), to = mapping.ToPixel(on + along * 4.0f);
        if (!Clip(from, to, safeMin, safeMax)) continue;
        if (Vector2::Distance(from, to) < 80) continue;
        if (OnBlockingControl(e, from)) std::swap(from, to);
        if (OnBlockingControl(e, from)) continue;
        lines.push_back({from, to});
    }
    return lines;
}

const char* StepName(Steps step) {
    switch (step) {
        case Steps::CharacterOrder: return "order";
        case Steps::Sharp: return "cut";
        case Steps::Polish: return "polish";
        case Steps::Melting: return "melting";
        case Steps::Insert: return "insert";
        case Steps::Sell: return "sell";
        case Steps::Final: return "final";
    }
    return "?";
}

}  // namespace

struct AutoplayBot::State {
    int target = 0;
    std::function<void(const OrderReport&, int)> report;
    std::vector<OrderReport> reports;
    bool gaveUp = false;

    std::deque<Action> actions;
    PointerOutput output;  // empty: the engine's input
    int settleFrames = 0;  // frames waited after each release (see SetPointerOutput)
    bool held = false;
    Vector2 pointer;

    // The order being played.
    engine::Ref<GameController> game;
    const GameController* gameSeen = nullptr;
    bool orderOpen = false;
    OrderReport order;
    int moneyAtStart = 0;
    double orderStart = 0;
    Steps step = Steps::CharacterOrder;
    double stepStart = 0;
    bool acted = false;         // the step's main press was made
    bool pressedDone = false;   // the insert step's done button was pressed
    double actedAt = 0;
    double arrivedAt = -1;
    std::vector<CutLine> lines;
    std::size_t nextLine = 0;
    int pass = 0;
    double rubStart = -1;
    bool toolPicked = false;  // the tools picker was looked at in this polish step
    bool paid = false;          // continue was pressed on the final screen

    // The order's rewarded ads (AdOrder): each is tried once; a press waits
    // for its answer while an ad overlay is up and kAdAnswerSeconds after.
    enum class AdTry { Untried, Waiting, Over };
    bool adOrder = false;
    AdTry contourAd = AdTry::Untried;
    int contourSlot = -1;
    AdTry claimAd = AdTry::Untried;
    int claimTotal = 0;         // the order total when claim was pressed
    double adPressedAt = 0;
    double overlaySeenAt = -1;  // the last look that saw an ad overlay
    bool adOnScreen = false;    // an overlay was up at the last look
    double closePressedAt = -1;
    double ratingSeenAt = -1;   // when the rating popup came up after this order
    bool carryOrder = false;    // the last level was a complex order's slot before its last
    double chestPressedAt = -1; // the last press on the chest popup
    bool chestAdTried = false;  // the get-keys video was tried in this showing
    bool keyRubbed = false;     // the key on the polishing table was rubbed in this level

    // A contour bought in the shop on the order screen, once per order, when
    // the coins are there; the contours bought so far, to note the orders
    // that come with one.
    enum class ShopVisit { Untried, Opening, Sweeping, Closing, Over };
    ShopVisit shop = ShopVisit::Untried;
    double shopStepAt = 0;
    int moneyBeforeShop = 0;
    std::vector<int> boughtContours;
    bool consentSeen = false;   // the privacy-policy panel was looked at

    bool AdAnswerOverdue(const engine::Engine& e) const {
        return e.time() - std::max(adPressedAt, overlaySeenAt) > kAdAnswerSeconds;
    }

    void Finish(engine::Engine& e) {
        if (!orderOpen) return;
        orderOpen = false;
        // A claim that was answered pays the order and leaves the final screen.
        const bool claimed = claimAd == AdTry::Waiting;
        // A slot of a complex order before its last: the order goes on in
        // the next level and is reported when it is paid.
        carryOrder = !paid && !claimed && order.vipStones > 0;
        if (!paid && !claimed) return;
        order.coins = SaturatingSub(UserData::Instance().GetMoney(), moneyAtStart);
        order.tripled = claimed && claimTotal > 0 && order.coins >= claimTotal * FinalScreenController::RewardMultiplier;
        order.seconds = e.time() - orderStart;
        NoteNewItems();
        reports.push_back(order);
        if (report) report(order, static_cast<int>(reports.size()));
    }

    // ---- [SECTION] pointer actions ----

    void Tap(Vector2 at) {
        actions.push_back({Action::Kind::Press, at});
        actions.push_back({Action::Kind::Release, at});
        if (settleFrames > 0) Wait(settleFrames);
    }
    void Drag(Vector2 from, Vector2 to, int frames) {
        actions.push_back({Action::Kind::Press, from});
        for (int i = 1; i <= frames; ++i)
            actions.push_back({Action::Kind::Move, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames))});
        actions.push_back({Action::Kind::Release, to});
        if (settleFrames > 0) Wait(settleFrames);
    }
    void Wait(int frames) { actions.push_back({Action::Kind::Wait, {}, frames}); }

    void RunAction(engine::Engine& e) {
        Action& a = actions.front();
        switch (a.kind) {
            case Action::Kind::Press:
                Send(e, a.at, PointerChange::Press);
                held = true;
                pointer = a.at;
                break;
            case Action::Kind::Move:
                Send(e, a.at, PointerChange::Move);
                pointer = a.at;
                break;
            case Action::Kind::Release:
                Send(e, a.at, PointerChange::Release);
                held = false;
                pointer = a.at;
                break;
            case Action::Kind::Wait:
                if (--a.frames > 0) return;
                break;
        }
        actions.pop_front();
    }

    void LetGo(engine::Engine& e) {
        actions.clear();
        if (held) Send(e, pointer, PointerChange::Release);
        held = false;
    }

    void Send(engine::Engine& e, Vector2 at, PointerChange change) {
        if (output) return output(at, change);
        if (change == PointerChange::Move) e.input().MovePointer(at);
        else e.input().SetPointer(at, change == PointerChange::Press);
    }

    // ---- [SECTION] the steps of an order ----

    void StartOrder(engine::Engine& e, GameController& gc) {
        game = &gc;
        gameSeen = &gc;
        orderOpen = true;
        paid = false;
        if (!std::exchange(carryOrder, false)) {
            order = {};
            order.level = GameController::GetCurrentLevel();
            moneyAtStart = UserData::Instance().GetMoney();
            orderStart = e.time();
        }
        adOrder = AdOrder(static_cast<int>(reports.size()) + 1);
        contourAd = claimAd = AdTry::Untried;
        contourSlot = -1;
        claimTotal = 0;
        popupTry = PopupTry::None;
        popupOn = nullptr;
        wantedTool = wantedDecor = -1;
        ratingSeenAt = -1;
        shop = ShopVisit::Untried;
        chestPressedAt = -1;
        chestAdTried = false;
        keyRubbed = false;
        EnterStep(e, gc.currentStep());
    }

    void EnterStep(engine::Engine& e, Steps s) {
        // Scripts that take pictures of each step look for these lines.
        engine::Log("autoplay: order " + std::to_string(reports.size() + 1) + " step " + StepName(s) + " at frame " +
                    std::to_string(e.frameCount()));
        step = s;
        stepStart = e.time();
        acted = false;
        pressedDone = false;
        arrivedAt = -1;
        lines.clear();
        nextLine = 0;
        pass = 0;
        rubStart = -1;
        toolPicked = false;
    }

    void Order(engine::Engine& e, double since) {
        const OrderScreenController* screen = OrderScreenController::Instance.get();
        const bool arrived =
            screen && (Shown(screen->ClientOrderPreview.get()) || Shown(screen->ComplexOrderPreview.get()));
        if (arrived && arrivedAt < 0) arrivedAt = e.time();
        const bool ready = (arrived && e.time() - arrivedAt > 0.4) || since > 6.0;
        if (!ready || (acted && e.time() - actedAt < 1.0)) return;
        if (VisitShop(e)) return;
        const float w = static_cast<float>(e.screen().width), h = static_cast<float>(e.screen().height);
        for (Vector2 at : {Vector2{w * 0.5f, h * 0.5f}, Vector2{w * 0.3f, h * 0.6f}, Vector2{w * 0.7f, h * 0.45f}})
            if (!OnBlockingControl(e, at)) {
                Tap(at);
                break;
            }
        acted = true;
        actedAt = e.time();
    }

    // Opens the shop, buys a random contour, lets the sweep end and closes
    // the shop; true while the visit goes on.
    bool VisitShop(engine::Engine& e) {
        if (shop == ShopVisit::Over || !game) return false;
        auto* tab = e.FindObjectOfType<ShopContourTabController>();
        auto* tabs = e.FindObjectOfType<ShopTabsController>();
        const bool overdue = e.time() - shopStepAt > kShopStepSeconds;
        switch (shop) {
            case ShopVisit::Untried: {
                const int price = ShopContourTabController::PriceAfter(
                    engine::Prefs().GetInt(ShopContourTabController::ShapesPricePref, 0));
                if (UserData::Instance().GetMoney() < price || cutting::UserStones::Instance().GetLockedContours().empty() ||
                    !Usable(game->PolishShopBtn.get())) {
                    shop = ShopVisit::Over;
                    return false;
                }
                Tap(CentreOf(*game->PolishShopBtn));
                moneyBeforeShop = UserData::Instance().GetMoney();
                shop = ShopVisit::Opening;
                shopStepAt = e.time();
                return true;
            }
            case ShopVisit::Opening:
                if (tab && tab->sweeping()) {
                    order.boughtContour = tab->chosen();
                    // The order's line counts what the order paid, not what the shop took.
                    moneyAtStart = SaturatingSub(moneyAtStart, moneyBeforeShop - UserData::Instance().GetMoney());
                    shop = ShopVisit::Sweeping;
                    shopStepAt = e.time();
                } else if (tab && Usable(tab->buyButton.get()) && actions.empty()) {
                    Tap(CentreOf(*tab->buyButton));
                    Wait(2);
                } else if (overdue) {
                    shop = ShopVisit::Closing;
                }
                return true;
            case ShopVisit::Sweeping:
                if (tab && tab->sweeping() && !overdue) return true;
                if (order.boughtContour >= 0) boughtContours.push_back(order.boughtContour);
                shop = ShopVisit::Closing;
                shopStepAt = e.time();
                return true;
            case ShopVisit::Closing:
                if (!tabs) {
                    shop = ShopVisit::Over;
                    return false;
                }
                if (overdue) {
                    GiveUp("the shop does not close");
                    return true;
                }
                if (actions.empty() && Usable(tabs->closeButton.get())) {
                    Tap(CentreOf(*tabs->closeButton));
                    Wait(2);
                }
                return true;
            case ShopVisit::Over: break;
        }
        return false;
    }

    void Cut(engine::Engine& e, GameController& gc, double since) {
        if (Usable(gc.polishButton.get())) {
            if (e.time() - stepStart > 0 && !acted) {
                Wait(15);
                Tap(CentreOf(*gc.polishButton));
                acted = true;
                actedAt = e.time();
            }
            return;
        }
        if (acted) return;  // the button was pressed; the polish step comes
        if (since < 0.5) return;
        if (adOrder && nextLine == 0 && pass == 0 && WaitingForRewardedContour(e)) return;
        if (nextLine >= lines.size()) {
            if (!lines.empty() || nextLine > 0) ++pass;
            if (pass >= kPasses) {
                GiveUp("no polish button after every cut line");
                return;
            }
            const float h = static_cast<float>(e.screen().height), w = static_cast<float>(e.screen().width);
            // Between the step's bars at the top and the picker at the bottom.
            lines = PlanCutLines(e, gc, pass, {8, h * 0.17f}, {w - 8, h * 0.66f});
            nextLine = 0;
            if (lines.empty()) {
                GiveUp("no cut line fits on the screen");
                return;
            }
        }
        const CutLine& line = lines[nextLine++];
        Drag(line.from, line.to, kLineFrames);
        Wait(kSettleFrames);
    }

    // Presses a locked rewarded slot of the contour picker once, then waits
    // for the pick; true while the cut has to wait.
    bool WaitingForRewardedContour(engine::Engine& e) {
        ContourPickerWidget* picker = ContourPickerWidget::Instance.get();
        if (contourAd == AdTry::Untried) {
            contourAd = AdTry::Over;
            const int slot = picker && Shown(&picker->gameObject()) ? RewardedSlot(*picker) : -1;
            if (slot < 0) return false;
            contourSlot = slot;
            contourAd = AdTry::Waiting;
            adPressedAt = e.time();
            Tap(CentreOf(*picker->items[slot].itemButton));
            return true;
        }
        if (contourAd != AdTry::Waiting) return false;
        if (picker && picker->selectedSlot() == contourSlot && picker->slotUnlocked(contourSlot)) {
            order.rewardedContour = true;
            contourAd = AdTry::Over;
            return false;
        }
        if (!AdAnswerOverdue(e)) return true;
        contourAd = AdTry::Over;  // no pick: the ordered contour is cut
        return false;
    }

    // While an ad overlay is up the order waits; its close button is pressed
    // once it shows and the countdown is over. True while the overlay is up.
    bool OnAdOverlay(engine::Engine& e) {
        if (!AdOverlayShown(e)) {
            adOnScreen = false;
            return false;
        }
        if (!adOnScreen) {
            adOnScreen = true;
            // Scripts that take pictures of an ad look for this line.
            engine::Log("autoplay: order " + std::to_string(reports.size() + 1) + " ad in the " + StepName(step) +
                        " step at frame " + std::to_string(e.frameCount()));
        }
        overlaySeenAt = e.time();
        if (AdCountdownRunning(e)) return true;
        engine::GameObject* close = e.Find(kAdCloseButton);
        ui::Button* button = close ? close->GetComponent<ui::Button>() : nullptr;
        if (Usable(button) && (closePressedAt < 0 || e.time() - closePressedAt > kClosePressSeconds)) {
            Tap(CentreOf(*button));
            closePressedAt = e.time();
        }
        return true;
    }

    // The chest popup: every chest is opened while keys are held, one at a
    // time once the last one's prize shows; with the keys spent, orders that
    // try ads watch the get-keys video once, and otherwise the bot says no
    // thanks, or continues when every chest is open. The order's line counts
    // the chests and names the main prize. True while the popup is up.
    bool OnChestPopup(engine::Engine& e) {
        ChestPopupController* popup = e.FindObjectOfType<ChestPopupController>();
        if (!popup || !Shown(&popup->gameObject())) return false;
        if (chestPressedAt < 0) {
            chestPressedAt = e.time();
            engine::Log("autoplay: order " + std::to_string(reports.size() + 1) + " chest popup at frame " +
                        std::to_string(e.frameCount()));
        }
        if (popup->prizeProcessing() || e.time() - chestPressedAt < kChestLookSeconds) return true;
        order.chests = popup->openedChestsCount();
        order.chestCoins = popup->coinsGiven();
        if (popup->mainPrizeGiven()) order.chestPrize = PrizeName(*popup);
        auto press = [&](ui::Button* button) {
            if (!Usable(button)) return false;
            Tap(CentreOf(*button));
            chestPressedAt = e.time();
            return true;
        };
        for (const auto& chest : popup->chestButtons())
            if (chest && !chest->opened() && popup->keysContainer && popup->keysContainer->gameObject().activeInHierarchy() && press(chest->button()))
                return true;
        if (press(popup->continueButton.get())) return true;
        if (adOrder && !chestAdTried && press(popup->getKeysButton.get())) {
            chestAdTried = true;
            adPressedAt = e.time();
            return true;
        }
        if (chestAdTried && !AdAnswerOverdue(e)) return true;
        press(popup->continueButtonTextOnly.get());
        return true;
    }

    static std::string PrizeName(const ChestPopupController& popup) {
        static constexpr const char* kKinds[] = {"contour", "tool", "decoration"};
        return std::string(kKinds[static_cast<int>(popup.mainPrizeType())]) + " " + std::to_string(popup.mainPrizeId());
    }

    // The loading screen's privacy-policy panel: switch it on, then play.
    void OnConsent(engine::Engine& e) {
        auto* loading = e.FindObjectOfType<Loading>();
        if (!loading || !Shown(loading->policy.get()) || !actions.empty()) return;
        if (!consentSeen) {
            consentSeen = true;
            engine::Log("autoplay: privacy policy shown at frame " + std::to_string(e.frameCount()));
            Wait(kConsentReadFrames);
            return;
        }
        ui::Toggle* toggle = loading->toggle.get();
        if (Usable(toggle) && !toggle->isOn()) Tap(CentreOf(*toggle));
        else if (Usable(loading->playButton.get())) Tap(CentreOf(*loading->playButton));
    }

    // The rating popup that may come up after the final screen: logs the
    // frame it showed at (for pictures of it), lets a player read it for a
    // moment and closes it. True while it is up.
    bool OnRatingPopup(engine::Engine& e) {
        auto* screen = e.FindObjectOfType<FinalScreenController>();
        RatingPopupController* popup = screen ? screen->ratingPopup.get() : nullptr;
        if (!popup || !popup->isShown()) return false;
        if (ratingSeenAt < 0) {
            ratingSeenAt = e.time();
            engine::Log("autoplay: order " + std::to_string(reports.size() + 1) + " rating popup at frame " +
                        std::to_string(e.frameCount()));
        }
        ui::Button* close = popup->CloseButton.get();
        if (e.time() - ratingSeenAt > kRatingReadSeconds && Usable(close) &&
            (closePressedAt < 0 || e.time() - closePressedAt > kClosePressSeconds)) {
            Tap(CentreOf(*close));
            closePressedAt = e.time();
        }
        return true;
    }

    void Polish(engine::Engine& e, GameController& gc, double since) {
        PolishMachine* machine = PolishMachine::Instance.get();
        ui::Button* next = machine ? machine->sellButton.get() : nullptr;
        if (Usable(next)) {
            if (!acted) {
                LetGo(e);
                Wait(15);
                Tap(CentreOf(*next));
                acted = true;
            }
            return;
        }
        if (acted || since < 0.6) return;
        if (!toolPicked) {
            toolPicked = true;
            if (PickFreeTool()) {
                Wait(10);
                return;
            }
        }
        engine::Camera* camera = engine::Camera::main(e);
        if (!keyRubbed && camera && RubKey(e, *camera)) return;
        const auto* renderer = gc.stoneReference ? gc.stoneReference->GetComponent<engine::MeshRenderer>() : nullptr;
        Vector2 min, max;
        if (!camera || !renderer || !ScreenBox(*camera, *renderer, min, max)) return;
        const Vector2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
        if (rubStart < 0) rubStart = e.time();
        const float t = static_cast<float>(e.time() - rubStart);
        const Vector2 at{centre.x + half.x * 0.7f * std::sin(2 * kPi * 0.53f * t),
                         centre.y + half.y * 0.7f * std::sin(2 * kPi * 1.7f * t + 0.6f)};
        if (!held) actions.push_back({Action::Kind::Press, at});
        else actions.push_back({Action::Kind::Move, at});
    }

    // A key lying on the polishing table is rubbed once, before the stone,
    // with a short stroke across it; the order's line notes it. False when
    // there is none to rub.
    bool RubKey(engine::Engine& e, engine::Camera& camera) {
        keyRubbed = true;
        KeyController* key = e.FindObjectOfType<KeyController>();
        if (!key || !key->gameObject().activeInHierarchy() || key->collected()) return false;
        const Vector3 at = camera.WorldToScreenPoint(key->transform().position());
        LetGo(e);
        Drag({at.x - 30, at.y}, {at.x + 30, at.y + 6}, 12);
        Wait(50);  // the key flies to the counter
        order.keys += 1;
        return true;
    }

    // Before rubbing, the bot takes the last tool of the picker it may take
    // without an ad (the current one when no other is free), as a player
    // trying the row would; the order's line names it. False when there is
    // no picker to press.
    bool PickFreeTool() {
        ToolsPickerWidget* picker = ToolsPickerWidget::Instance.get();
        if (!picker || !picker->gameObject().activeInHierarchy()) return false;
        for (int item = static_cast<int>(picker->items.size()) - 1; item >= 0; --item) {
            ui::Button* button = picker->items[item].itemButton.get();
            if (!picker->itemUnlocked(item) || !Usable(button)) continue;
            Tap(CentreOf(*button));
            order.tool = "tool " + std::to_string(picker->itemTool(item));
            return true;
        }
        return false;
    }

    // Melting: look at the metal picker for a moment (the ring's own gold
    // stays chosen), hold while the temperature is below the green zone's
    // middle and let go above it, so it stays green; then hold to pour until
    // the mold is full.
    void Melt(engine::Engine& e, double since) {
        using Sub = MeltingScreenController::Steps;
        const MeltingScreenController* m = MeltingScreenController::Instance.get();
        if (!m || !m->gameObject().activeInHierarchy()) return;
        order.metal = MetalName(m->metal());
        const Vector2 at{static_cast<float>(e.screen().width) * 0.5f, static_cast<float>(e.screen().height) * 0.55f};
        bool want = held;
        switch (m->currentStep()) {
            case Sub::SelectMetall:
            case Sub::Melting:
                if (m->meltingFinished()) want = false;
                else if (m->currentStep() == Sub::SelectMetall && since < kPickerLookSeconds) want = false;
                else if (m->temperature() < kMeltHoldBelow) want = true;
                else if (m->temperature() > kMeltReleaseAbove) want = false;
                break;
            case Sub::Filling: want = !m->fillingFinished(); break;
            case Sub::ShowRing: want = false; break;
        }
        if (want && !held) actions.push_back({Action::Kind::Press, at});
        else if (!want && held) actions.push_back({Action::Kind::Release, pointer});
    }

    static const char* MetalName(MaterialsManager::MetallMaterial metal) {
        static constexpr const char* kNames[] = {"gold_standard", "gold_white", "gold_rose", "gold_meteorite"};
        const int i = static_cast<int>(metal);
        return i >= 0 && i < 4 ? kNames[i] : "";
    }

    void Insert(engine::Engine& e, GameController& gc, double since) {
        if (ComplexOrderController* complex = ComplexOrderController::Instance.get();
            complex && complex->decoration()) {
            InsertIntoDecoration(e, *complex);
            return;
        }
        if (Usable(gc.doneButton.get())) {
            if (!pressedDone) {
                Wait(20);
                Tap(CentreOf(*gc.doneButton));
                pressedDone = true;
            }
            return;
        }
        // Swipe once the stone hovers over the ring; again if it did not take.
        if (pressedDone || since < 0.8 || (acted && e.time() - actedAt < 3.0)) return;
        engine::Camera* camera = engine::Camera::main(e);
        if (!camera || !gc.stone) return;
        const Vector3 s = camera->WorldToScreenPoint(gc.stone->transform().position());
        Drag({s.x, s.y}, {s.x, s.y - kSwipePixels}, 10);
        acted = true;
        actedAt = e.time();
    }

    // A complex order's level: one swipe down from the waiting stone sets it
    // into its slot; then next (the next level, the next slot) or done (the
    // final screen). The line names the piece and its stones.
    void InsertIntoDecoration(engine::Engine& e, ComplexOrderController& complex) {
        // Named once, before the last slot moves the catalogue on.
        if (const auto* config = complex.CurrentConfig(); config && order.vip.empty()) {
            static constexpr const char* kNames[] = {"diadem", "necklace", "bracelet"};
            order.vip = kNames[static_cast<int>(config->decorType)];
            order.vipStones = static_cast<int>(config->stones.size());
        }
        for (ui::Button* button : {complex.nextButton.get(), complex.doneButton.get()})
            if (Usable(button)) {
                if (!pressedDone) {
                    Wait(30);
                    Tap(CentreOf(*button));
                    pressedDone = true;
                    ++order.vipSlotsSet;
                }
                return;
            }
        if (!complex.checkSwipeToInsert() || (acted && e.time() - actedAt < 3.0)) return;
        engine::Camera* camera = engine::Camera::main(e);
        if (!camera || !complex.stoneContainer) return;
        const Vector3 s = camera->WorldToScreenPoint(complex.stoneContainer->position());
        Drag({s.x, s.y}, {s.x, s.y - kSwipePixels}, 10);
        acted = true;
        actedAt = e.time();
    }

    // The popups after a paid order: continue on the order-completed popup,
    // get (an ad) on a new-item popup, and lose when the ad gave nothing.
    // True while a popup is up.
    enum class PopupTry { None, Seen, Waiting };
    PopupTry popupTry = PopupTry::None;
    double popupSeenAt = 0;
    const engine::GameObject* popupOn = nullptr;
    int wantedTool = -1, wantedDecor = -1;  // the items get was pressed for

    // The items the ads of the popups gave: the tool get was pressed for if
    // it became the tool in use, the decoration if the player owns it now.
    void NoteNewItems() {
        if (wantedTool != -1 && PolishMachineLogic::GetUserCurPolishMachineId() == wantedTool) order.newTool = wantedTool;
        const std::vector<int> decors = UserDecors::Instance().GetUnlockedDecors();
        if (wantedDecor != -1 && std::find(decors.begin(), decors.end(), wantedDecor) != decors.end())
            order.newDecor = wantedDecor;
    }

    template <class Popup>
    bool OnNewItemPopup(engine::Engine& e, Popup* popup, int itemId, int& wanted) {
        if (!popup || !Shown(&popup->gameObject())) return false;
        if (popupOn != &popup->gameObject()) {
            popupOn = &popup->gameObject();
            popupTry = PopupTry::Seen;
            popupSeenAt = e.time();
        }
        if (popupTry == PopupTry::Seen && e.time() - popupSeenAt > 1.0 && Usable(popup->getButton.get())) {
            Tap(CentreOf(*popup->getButton));
            wanted = itemId;
            popupTry = PopupTry::Waiting;
            adPressedAt = e.time();
            return true;
        }
        if (popupTry == PopupTry::Waiting) {
            if (!AdAnswerOverdue(e)) return true;
            if (Usable(popup->looseButton.get())) Tap(CentreOf(*popup->looseButton));
            adPressedAt = e.time();  // the next look comes after another wait
        }
        return true;
    }

    bool Popups(engine::Engine& e) {
        auto* done = e.FindObjectOfType<OrderCompletedPopup>();
        if (done && Shown(&done->gameObject())) {
            if (popupOn != &done->gameObject()) {
                popupOn = &done->gameObject();
                popupSeenAt = e.time();
                engine::Log("autoplay: order " + std::to_string(reports.size() + 1) + " popup order_completed at frame " +
                            std::to_string(e.frameCount()));
            }
            if (e.time() - popupSeenAt > kPopupLookSeconds && Usable(done->nextButton.get())) {
                Tap(CentreOf(*done->nextButton));
                popupSeenAt = e.time();
            }
            return true;
        }
        auto* tool = e.FindObjectOfType<NewToolPopup>();
        if (tool && Shown(&tool->gameObject()) && popupOn != &tool->gameObject())
            engine::Log("autoplay: order " + std::to_string(reports.size() + 1) + " popup new_tool at frame " +
                        std::to_string(e.frameCount()));
        if (OnNewItemPopup(e, tool, tool ? tool->toolId() : -1, wantedTool)) return true;
        auto* decor = e.FindObjectOfType<NewDecorPopup>();
        if (decor && Shown(&decor->gameObject()) && popupOn != &decor->gameObject())
            engine::Log("autoplay: order " + std::to_string(reports.size() + 1) + " popup new_decoration at frame " +
                        std::to_string(e.frameCount()));
        return OnNewItemPopup(e, decor, decor ? decor->decorId() : -1, wantedDecor);
    }

    void Final(engine::Engine& e, double since) {
        order.contour = GameController::GemIndexToCheck;
        order.shopContour = order.contour != order.boughtContour &&
                            std::find(boughtContours.begin(), boughtContours.end(), order.contour) != boughtContours.end();
        if (since < 1.5) return;
        if ((paid || claimAd != AdTry::Untried) && Popups(e)) return;
        auto* screen = e.FindObjectOfType<FinalScreenController>();
        if (!screen) return;
        if (claimAd == AdTry::Waiting) {
            if (!AdAnswerOverdue(e)) return;
            claimAd = AdTry::Over;  // no answer: continue pays as usual
            acted = false;
        }
        if (acted) return;
        if (adOrder && claimAd == AdTry::Untried) {
            claimAd = AdTry::Over;
            if (Usable(screen->claimButton.get())) {
                claimAd = AdTry::Waiting;
                claimTotal = MoneyProgress::moneyEarned;
                adPressedAt = e.time();
                Tap(CentreOf(*screen->claimButton));
                acted = true;
                return;
            }
        }
        if (!Usable(screen->continueButton.get())) return;
        Tap(CentreOf(*screen->continueButton));
        acted = true;
        paid = true;
    }

    void Sell(engine::Engine& e, GameController& gc, double since) {
        if (acted || since < 2.0 || !Usable(gc.takeCashButton.get())) return;
        Tap(CentreOf(*gc.takeCashButton));
        acted = true;
        paid = true;
        (void)e;
    }

    void GiveUp(const std::string& why) {
        gaveUp = true;
        std::fprintf(stderr, "autoplay: order %d stuck in the %s step: %s\n", static_cast<int>(reports.size()) + 1,
                     StepName(step), why.c_str());
    }
};

AutoplayBot::AutoplayBot(int orders, std::function<void(const OrderReport&, int)> report) : state_(std::make_unique<State>()) {
    state_->target = orders;
    state_->report = report ? std::move(report) : [](const OrderReport& r, int n) {
        std::printf("%s\n", FormatReport(r, n).c_str());
        std::fflush(stdout);
    };
}

AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::SetPointerOutput(PointerOutput output, int settleFrames) {
    state_->output = std::move(output);
    state_->settleFrames = std::max(0, settleFrames);
}

int AutoplayBot::ordersPlayed() const { return static_cast<int>(state_->reports.size()); }
bool AutoplayBot::gaveUp() const { return state_->gaveUp; }
const std::vector<AutoplayBot::OrderReport>& AutoplayBot::reports() const { return state_->reports; }

std::string AutoplayBot::FormatReport(const OrderReport& r, int number) {
    char line[160];
    std::snprintf(line, sizeof line, "order %d: level %d, contour %d, coins %d, %.1f s", number, r.level, r.contour, r.coins,
                  r.seconds);
    std::string text = line;
    if (!r.tool.empty()) text += ", " + r.tool;
    if (!r.metal.empty()) text += ", " + r.metal;
    if (r.rewardedContour) text += ", rewarded contour";
    if (r.shopContour) text += ", shop contour";
    if (r.boughtContour != -1) text += ", bought contour " + std::to_string(r.boughtContour);
    if (r.tripled) text += ", x3 claimed";
    if (r.newTool != -1) text += ", new tool " + std::to_string(r.newTool);
    if (r.newDecor != -1) text += ", new decoration " + std::to_string(r.newDecor);
    if (!r.vip.empty())
        text += ", VIP " + r.vip + " (" + std::to_string(r.vipSlotsSet) + "/" + std::to_string(r.vipStones) + " stones)";
    if (r.keys > 0) text += r.keys == 1 ? ", key" : ", " + std::to_string(r.keys) + " keys";
    if (r.chests > 0) {
        text += ", chests " + std::to_string(r.chests) + " (" + std::to_string(r.chestCoins) + " coins";
        if (!r.chestPrize.empty()) text += ", " + r.chestPrize;
        text += ")";
    }
    return text;
}

bool AutoplayBot::Tick(engine::Engine& e) {
    State& s = *state_;
    if (s.gaveUp || ordersPlayed() >= s.target) return false;
    GameController* gc = GameController::Instance.get();
    if (gc != s.gameSeen || (gc && !s.game)) {
        // A new load of the game screen: the last order is over.
        s.Finish(e);
        s.LetGo(e);
        s.gameSeen = nullptr;
        s.game = {};
        if (ordersPlayed() >= s.target) return false;
        if (gc) s.StartOrder(e, *gc);
    }
    if (!gc) {
        s.OnConsent(e);
        if (!s.actions.empty()) s.RunAction(e);
        return true;
    }
    if (e.time() - s.orderStart > kOrderTimeout) {
        s.GiveUp("the order took too long");
        s.LetGo(e);
        return false;
    }
    if (gc->currentStep() != s.step) {
        s.LetGo(e);
        s.EnterStep(e, gc->currentStep());
    }
    if (!s.actions.empty()) {
        s.RunAction(e);
        return true;
    }
    if (s.OnAdOverlay(e) || s.OnRatingPopup(e) || s.OnChestPopup(e)) {
        if (!s.actions.empty()) s.RunAction(e);
        return true;
    }
    const double since = e.time() - s.stepStart;
    switch (s.step) {
        case Steps::CharacterOrder: s.Order(e, since); break;
        case Steps::Sharp: s.Cut(e, *gc, since); break;
        case Steps::Polish: s.Polish(e, *gc, since); break;
        case Steps::Insert: s.Insert(e, *gc, since); break;
        case Steps::Final: s.Final(e, since); break;
        case Steps::Sell: s.Sell(e, *gc, since); break;
        case Steps::Melting: s.Melt(e, since); break;
    }
    if (s.gaveUp) {
        s.LetGo(e);
        return false;
    }
    if (!s.actions.empty()) s.RunAction(e);
    return true;
}

FrameDriver AutoplayDriver(int orders, PointerOutput output) {
    if (orders <= 0) return {};
    auto bot = std::make_shared<AutoplayBot>(orders);
    // The caller of a driver holds the bot's looks until its changes are taken.
    if (output) bot->SetPointerOutput(std::move(output));
    return [bot](engine::Engine& e) { return bot->Tick(e); };
}

void AttachAutoplay(engine::Engine& engine, int orders, PointerOutput output) {
    if (orders <= 0) return;
    auto bot = std::make_shared<AutoplayBot>(orders);
    // The bot looks from a frame-start hook, after the frame has read its
    // input, so a tap counts from the next frame on and the bot waits for it
    // before it looks again; a change sent elsewhere (XTest) arrives later still.
    const int settleFrames = output ? kRelayedSettleFrames : 1;
    bot->SetPointerOutput(std::move(output), settleFrames);
    auto playing = std::make_shared<bool>(true);
    engine.AddPhaseHook(engine::FramePhase::FrameStart, [bot, playing, &engine] {
        if (*playing) *playing = bot->Tick(engine);
    });
}

}  // namespace app
