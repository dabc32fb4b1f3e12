// SDL events become the engine's pointer, keys, text and application
// notifications.
#include <gtest/gtest.h>

#include "offscreen_window.h"
#include "platform/engine.h"
#include "platform/sdl/event_mapping.h"

namespace {

using engine::KeyCode;
using engine::sdl::ApplyEvent;
using engine::sdl::EventState;

// Drives ApplyEvent with hand-built SDL events and reads the result from a real engine. gtest
// builds a new fixture for every test, so held keys, pointer and window state never leak from one
// test to the next.
class EventMapping : public ::testing::Test {
protected:
    // A window of 360 x 640 units drawn at 720 x 1280 pixels (a 2x display).
    EventMapping() {
        // Mouse events come in window units and the engine wants pixels, so these sizes give a
        // factor of 720 / 360 = 2 across and 1280 / 640 = 2 down.
        state.windowWidth = 360, state.windowHeight = 640;
        state.drawableWidth = 720, state.drawableHeight = 1280;
    }
    void Apply(const SDL_Event& e) { ApplyEvent(engine, e, state); }
    // Serves presses and releases alike: `button.state` stays zero, so the event type alone says
    // which it is. `which` is the source device, where SDL_TOUCH_MOUSEID marks a click that SDL
    // made from a touch.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
        Apply(e);
    }
    // Finger positions are fractions of the window from 0 to 1, not window units, so they scale by
    // the drawable size directly.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        Apply(e);
    }
    void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Apply(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Apply(e);
    }
    // Input is read after a step: events applied since the last one show up as that frame's Down
    // and Up edges.
    void Frame() { engine.Step(1.0f / 60.0f); }

    engine::Engine engine;
    EventState state;
};

TEST_F(EventMapping, MouseBecomesThePointerInPixelsWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    const engine::Input& in = engine.input();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition().x, 20);
    // Row 20 is pixel row 40 from the top; the engine counts from the bottom, where the top row is
    // 1279, so y becomes 1239.
    EXPECT_EQ(in.mousePosition().y, 1279 - 40);
    EXPECT_EQ(in.touchCount(), 1);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100, move.motion.y = 600;
    Apply(move);
    Frame();
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition().x, 200);
    EXPECT_EQ(in.mousePosition().y, 1279 - 1200);

    Mouse(SDL_MOUSEBUTTONUP, 100, 600);
    Frame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // The release edge belongs to the frame before; the touch count is read one frame later, once
    // the pointer is gone.
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(EventMapping, TouchesDriveThePointerOnceEach) {
    // SDL's copy of a touch as a mouse click is ignored: the finger counts.
    Mouse(SDL_MOUSEBUTTONDOWN, 180, 320, SDL_TOUCH_MOUSEID);
    // Finger 7 lands first and becomes the pointer: x is 0.25 * 720 = 180 and y is 1279 - 0.75 *
    // 1280 = 319.
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is not the pointer
    Frame();
    const engine::Input& in = engine.input();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(in.mousePosition().x, 180);
    EXPECT_FLOAT_EQ(in.mousePosition().y, 1279 - 960);
    // Lifting the second finger must not release the button, which follows finger 7 until that one
    // goes up.
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FLOAT_EQ(in.mousePosition().x, 360);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
}

TEST_F(EventMapping, KeysMapToEngineKeysAndRepeatsAreDropped) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // The Android back key shares Escape with the keyboard, so screens need to handle only one key
    // for going back.
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_r, KeyCode::R},
                          {SDLK_7, KeyCode::Alpha7},      {SDLK_F5, KeyCode::F5},         {SDLK_RETURN, KeyCode::Return},
                          {SDLK_BACKSPACE, KeyCode::Backspace}};
    for (const Case& c : cases) EXPECT_EQ(engine::sdl::MapKey(c.sdl), c.key) << c.sdl;
    EXPECT_EQ(engine::sdl::MapKey(SDLK_CAPSLOCK), KeyCode::None);

    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(engine.input().GetKeyDown(KeyCode::Escape));
    // A repeat must not raise a second Down edge while the key stays held, or holding Escape would
    // act again and again.
    Key(SDL_KEYDOWN, SDLK_ESCAPE, true);
    Frame();
    EXPECT_FALSE(engine.input().GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(engine.input().GetKey(KeyCode::Escape));
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(engine.input().GetKeyUp(KeyCode::Escape));
}

TEST_F(EventMapping, WindowEventsBecomeApplicationNotifications) {
    // No frame is stepped in this test, so the notifications have to be raised while the event is
    // being applied, in the order the events came.
    std::vector<std::string> seen;
    engine.onFocus.Subscribe([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    engine.onPause.Subscribe([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    engine.onQuit.Subscribe([&] { seen.push_back("quit"); });
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_RESTORED);  // not minimised any more: nothing
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Apply(quit);
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(EventMapping, TypedTextGoesToTheSinkAndResizesAreReported) {
    std::string typed;
    int resizes = 0;
    state.textSink = [&](std::string_view t) { typed += t; };
    state.resized = [&] { ++resizes; };
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL delivers typed text as UTF-8 in a fixed 32-byte array; these six Cyrillic letters take
    // 12 bytes and the terminator, so nothing is cut off.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Жёлтый");
    Apply(text);
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(typed, "Жёлтый");
    EXPECT_EQ(resizes, 1);
}

// Takes the whole route through SDL's own queue instead of calling ApplyEvent. Window and drawable
// have the same size here, so y is only flipped, not scaled.
TEST(DesktopWindowEvents, PumpedEventsReachTheEngine) {
    render_test::OffscreenScene scene(720, 1280);
    ASSERT_TRUE(scene.opened);
    EXPECT_EQ(scene.engine.screen().width, 720);
    EXPECT_EQ(scene.engine.screen().height, 1280);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100, down.button.y = 300;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&esc), 1);
    // Pumping comes before the step, so both queued presses are Down edges of the one frame that
    // follows.
    scene.window.PumpEvents(scene.engine);
    scene.Run(1);
    EXPECT_TRUE(scene.engine.input().GetMouseButtonDown(0));
    EXPECT_EQ(scene.engine.input().mousePosition().y, 1279 - 300);
    EXPECT_TRUE(scene.engine.input().GetKeyDown(KeyCode::Escape));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    scene.window.PumpEvents(scene.engine);
    EXPECT_TRUE(scene.engine.quitRequested());
}

}  // namespace
