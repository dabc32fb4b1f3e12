// The window stack: full windows hide or close the one below, popups wait in
// a queue while a popup is open, closing in the middle keeps the top, and
// the back key goes to the top window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/engine_fixture.h"
#include "ui/window.h"
#include "ui/windows_manager.h"

namespace {

using BaseModule::Window;
using BaseModule::WindowsManager;

// The settings of one window template; Make copies them into a real Window component.
struct Template {
    int id;
    bool popup;
    bool stayInStack;
};

class Windows : public WithEngine {
protected:
    // A manager with one template per row, made before its Awake reads them.
    WindowsManager& Make(const std::vector<Template>& rows, bool canExit = false) {
        // Awake is held back while this scope is alive. It ends when Make returns, after the last
        // template has been added, so the manager never wakes with a partial list.
        auto scope = e->BeginBuild();
        auto& manager = e->CreateObject("Windows").AddComponent<WindowsManager>();
        manager.canExit = canExit;
        for (const Template& row : rows) {
            auto& window = e->CreateTemplate("W" + std::to_string(row.id)).AddComponent<Window>();
            window.id = row.id;
            window.isPopup = row.popup;
            window.stayInStack = row.stayInStack;
            manager.windows.push_back(&window);
        }
        return manager;
    }

    // Lists the open windows from bottom to top. A destroyed window still in the stack shows as
    // -1, so the comparison fails with a readable list.
    static std::vector<int> Stack(const WindowsManager& manager) {
        std::vector<int> ids;
        for (const auto& window : manager.openWindows()) ids.push_back(window ? window->id : -1);
        return ids;
    }

    // Press and release each get a frame of their own, so two calls in a row count as two separate
    // presses.
    void Back() {
        e->input().SetKey(engine::KeyCode::Escape, true);
        Frame();
        e->input().SetKey(engine::KeyCode::Escape, false);
        Frame();
    }
};

TEST_F(Windows, PopupsAskedForOverAPopupOpenOneAfterAnother) {
    WindowsManager& manager = Make({{1, true, true}, {2, true, true}, {3, true, true}});
    Frame();
    ASSERT_NE(manager.OpenWindow(1), nullptr);
    // A null result here means the popup was queued, not that the request failed.
    EXPECT_EQ(manager.OpenWindow(2), nullptr);
    EXPECT_EQ(manager.OpenWindow(3), nullptr);
    EXPECT_EQ(Stack(manager), (std::vector<int>{1}));
    EXPECT_EQ(manager.queuedPopups(), 2);

    // Closing opens the next popup in the same call, in the order of asking: 2 leaves the queue
    // first, then 3. No frame is needed in between.
    manager.CloseWindow(1);
    EXPECT_EQ(Stack(manager), (std::vector<int>{2}));
    manager.CloseWindow(2);
    EXPECT_EQ(Stack(manager), (std::vector<int>{3}));
    EXPECT_EQ(manager.queuedPopups(), 0);
}

TEST_F(Windows, AFullWindowHidesOrClosesTheOneBelow) {
    struct Row {
        bool stayInStack;
        std::vector<int> stackWhileOpen;
        bool belowShownAfterClose;
    };
    for (const Row& row : {Row{true, {1, 2}, true}, Row{false, {2}, false}}) {
        SCOPED_TRACE(row.stayInStack ? "stayInStack" : "without stayInStack");
        SetUp();
        // The row's flag goes to window 1, the one that gets covered. Window 2 keeps its own flag
        // on in both cases.
        WindowsManager& manager = Make({{1, false, row.stayInStack}, {2, false, true}});
        Frame();
        // Held as a Ref because without stayInStack the window is destroyed, and a plain pointer
        // could not be asked whether it still exists.
        engine::Ref<Window> first = manager.OpenWindow(1);
        manager.OpenWindow(2);
        Frame();
        EXPECT_EQ(Stack(manager), row.stackWhileOpen);
        if (row.stayInStack) {
            ASSERT_TRUE(first);
            EXPECT_FALSE(first->Active());
        } else {
            EXPECT_FALSE(first) << "closed and destroyed when the second opened";
        }
        manager.CloseWindow(2);
        Frame();
        // The first half guards the second: Active() may be asked only of a window that still
        // exists. A destroyed one counts as not shown.
        EXPECT_EQ(static_cast<bool>(first) && first->Active(), row.belowShownAfterClose);
    }
}

TEST_F(Windows, ClosingInTheMiddleKeepsTheTopAndShowsTheFullWindowUnderAPopup) {
    WindowsManager& manager = Make({{1, false, true}, {2, false, true}, {3, true, true}});
    Frame();
    engine::Ref<Window> bottom = manager.OpenWindow(1);
    manager.OpenWindow(2);
    engine::Ref<Window> popup = manager.OpenWindow(3);
    // Window 2 is full and hides window 1, so the later check that 1 is active proves that closing
    // 2 brought it back.
    ASSERT_FALSE(bottom->Active());
    manager.CloseWindow(2);
    Frame();
    EXPECT_EQ(Stack(manager), (std::vector<int>{1, 3}));
    EXPECT_EQ(manager.GetOpennedWindow(3), popup.get());
    EXPECT_TRUE(popup->Active());
    EXPECT_TRUE(bottom->Active()) << "the popup is drawn over the full window below it";
}

TEST_F(Windows, BackKeyClosesTheTopWindowAndQuitsOnlyWithCanExit) {
    WindowsManager& manager = Make({{1, false, true}, {2, false, true}});
    Frame();
    manager.OpenWindow(1);
    manager.OpenWindow(2);
    // With two windows open the key closes the top one; the second press finds only window 1 left
    // and must leave it open.
    Back();
    EXPECT_EQ(Stack(manager), (std::vector<int>{1}));
    Back();
    EXPECT_EQ(Stack(manager), (std::vector<int>{1})) << "one window and canExit off: nothing";
    EXPECT_FALSE(e->quitRequested());

    // A second setup gives a new engine state for the same single window with canExit on, where
    // the key asks the engine to quit instead.
    SetUp();
    WindowsManager& exiting = Make({{1, false, true}}, true);
    Frame();
    exiting.OpenWindow(1);
    Back();
    EXPECT_TRUE(e->quitRequested());
}

TEST_F(Windows, AWindowClosesThroughItsManagerAndAnUnknownIdIsAnError) {
    WindowsManager& manager = Make({{1, false, true}, {2, true, true}});
    Frame();
    manager.OpenWindow(1);
    // This plain pointer is good only while the popup is open, so it is not used after Close.
    Window* popup = manager.OpenWindow(2);
    int closed = 0;
    popup->onClosed.Subscribe([&] { ++closed; });
    // The window closes itself, yet the manager's stack must follow at once: the event and the
    // stack are both checked without a frame.
    popup->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Stack(manager), (std::vector<int>{1}));

    // No template has id 7, so here null comes with an error in the log, unlike the null for a
    // queued popup.
    EXPECT_EQ(manager.OpenWindow(7), nullptr);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "Window with id 7 not assign in windows manager"), 1);
}

TEST_F(Windows, TheFirstManagerIsTheInstanceAndOpensItsStartWindows) {
    WindowsManager& first = Make({{0, false, true}});
    // Set after Make has returned and so after Awake; the manager must not read this list before
    // the frame that follows.
    first.openAtStart = {0};
    // Made while the first manager is alive, so it finds the instance already taken and must not
    // replace it.
    engine::Ref<WindowsManager> second = &Make({{0, false, true}});
    Frame();
    EXPECT_EQ(WindowsManager::_instance.get(), &first);
    EXPECT_EQ(Stack(first), (std::vector<int>{0}));
    Frame();
    EXPECT_FALSE(second) << "a later manager destroys itself";
}

}  // namespace
