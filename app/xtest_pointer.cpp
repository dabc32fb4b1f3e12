#include "app/xtest_pointer.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"

#ifdef JEWELRY_XTEST
#include <SDL_syswm.h>
// Xlib's macros (Status, None, Bool) come last, after every engine header.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace app {

#ifdef JEWELRY_XTEST

namespace {

// Our own connection to the game window's display; SDL keeps its own for
// reading the events these make.
struct XConnection {
    Display* display = nullptr;
    ::Window window = 0;
    SDL_Window* sdlWindow = nullptr;

    XConnection() = default;
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection() {
        if (display) XCloseDisplay(display);
    }

    // Empty when connected, else why not.
    std::string Connect() {
        sdlWindow = SDL_GL_GetCurrentWindow();
        if (!sdlWindow) return "no game window is open";
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11)
            return std::string("the window is not on X11 (SDL video driver \"") + SDL_GetCurrentVideoDriver() + "\")";
        display = XOpenDisplay(DisplayString(info.info.x11.display));
        if (!display) return "cannot connect to the window's X display";
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return "the X server has no XTest extension";
        window = info.info.x11.window;
        return {};
    }

    // Engine pixels (y up, drawable size) to the root window's pixels.
    void Send(engine::Vector2 at, PointerChange change) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(sdlWindow, &ww, &wh);
        SDL_GL_GetDrawableSize(sdlWindow, &dw, &dh);
        const double sx = static_cast<double>(ww) / std::max(1, dw);
        const double sy = static_cast<double>(wh) / std::max(1, dh);
        const int x = static_cast<int>(std::lround(at.x * sx));
        const int y = static_cast<int>(std::lround((dh - 1 - at.y) * sy));
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
        // The pointer moves first, so a press lands where it is aimed.
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        if (change != PointerChange::Move)
            XTestFakeButtonEvent(display, 1, change == PointerChange::Press ? True : False, CurrentTime);
        // Handled by the server before the next frame pumps SDL's events.
        XSync(display, False);
    }
};

}  // namespace

bool XTestBuilt() { return true; }

PointerOutput XTestPointerOutput(engine::Engine& engine) {
    auto connection = std::make_shared<XConnection>();
    auto failed = std::make_shared<bool>(false);
    auto connected = std::make_shared<bool>(false);
    return [connection, failed, connected, &engine](engine::Vector2 at, PointerChange change) {
        if (*failed) return;
        if (!*connected) {
            if (std::string why = connection->Connect(); !why.empty()) {
                *failed = true;
                engine::LogError("--xtest: " + why + "; stopping");
                engine.Quit();
                return;
            }
            *connected = true;
            engine::Log("--xtest: the bot's pointer goes through the X server");
        }
        connection->Send(at, change);
    };
}

#else

bool XTestBuilt() { return false; }

PointerOutput XTestPointerOutput(engine::Engine& engine) {
    auto told = std::make_shared<bool>(false);
    return [told, &engine](engine::Vector2, PointerChange) {
        if (*told) return;
        *told = true;
        engine::LogError("--xtest: this build has no XTest (install libxtst-dev and build again); stopping");
        engine.Quit();
    };
}

#endif

}  // namespace app
