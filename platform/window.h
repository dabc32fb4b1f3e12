// The desktop window: an SDL2 window with an OpenGL ES 3.0 context, the GLES
// renderer drawing into it, and SDL's events turned into the engine's input
// and application notifications. With `offscreen` it uses SDL's offscreen
// video driver (EGL, no display needed), for tests and headless screenshots.
//
// Events (PumpEvents):
//   mouse button 1 / the first finger  -> Input::SetPointer (pixels, y up)
//   mouse / finger motion              -> Input::MovePointer
//   keys (Escape and Android back = KeyCode::Escape, letters, digits, ...)
//                                      -> Input::SetKey
//   typed text                         -> the UI system's FeedText
//   window closed / SDL_QUIT           -> Engine::Quit
//   focus lost / gained                -> Engine::SetFocused
//   minimised / restored               -> Engine::SetPaused
//   resized                            -> engine.screen() width and height
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/draw_list.h"
#include "platform/renderer.h"
#include "platform/result.h"

namespace engine {

class Engine;

struct WindowOptions {
    int width = 720;    // pixels
    int height = 1280;  // pixels
    std::string title = "Jewelry";
    bool resizable = true;
    bool offscreen = false;  // SDL's offscreen driver: no display, nothing shown
    bool vsync = true;       // wait for the display between frames (when it has one)
};

// Supplies the 2D overlay drawn over the scene each frame (null: none). The
// default one asks the engine's UI system, when it has one, for its draw list.
using OverlaySource = std::function<const DrawList*(Engine&)>;

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and its GL context, makes the renderer and sets the
    // engine's screen size to the drawing surface. The error says why SDL or
    // GL could not be started (the caller logs it).
    Status Open(Engine& engine, const WindowOptions& options);
    void Close();
    bool isOpen() const;

    // Hands every pending SDL event to the engine (see the file comment).
    void PumpEvents(Engine& engine);
    // Draws the engine's scene and overlay (call from the render hook).
    // A frame that ends in a screen load (Engine::screenLoadPending) is not
    // drawn, once a first picture has been: its picture of the old screen
    // would be shown for that one frame only, and drawing it in the frame
    // that also builds the new screen made the longest frame of an order.
    // The last picture stays shown (Present shows nothing new) and the new
    // screen is drawn in the next frame. SetHoldBeforeLoads(false) draws
    // every frame (for a screenshot of exactly this frame).
    void Render(Engine& engine);
    void SetHoldBeforeLoads(bool hold);
    // True from a Render that drew nothing until the next Present.
    bool heldThisFrame() const;
    // The frame just drawn, read before Present.
    FrameImage ReadPixels();
    bool SavePng(const std::string& path);
    // Shows the frame (nothing when the frame was held).
    void Present();

    void SetOverlaySource(OverlaySource source) { overlaySource_ = std::move(source); }
    SceneRenderer* renderer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    OverlaySource overlaySource_;
};

struct WindowedRunOptions {
    std::optional<int> frames;           // stop after this many frames
    std::string screenshotFile;          // PNG of the last frame drawn
    std::optional<double> fixedFrameTime;  // seconds per frame instead of the clock (no waiting)
    // When set, files under this folder are checked once a second (wall
    // clock); a change reloads the current screen (Engine::LoadScreen).
    std::string watchContentFolder;
    bool showFrameTimes = false;  // a graph of the latest frame times over the game (--fps)
};

// The desktop loop: opens the window, then per frame pumps events, steps the
// engine by the time that passed (at most 0.1 s; engine.targetFrameRate caps
// the rate, 60 when unlimited and there is no vsync), draws from the render
// hook, and presents; on the offscreen driver it waits for the GPU before
// presenting. Ends when the game quits or the frame bound is met; then
// writes the screenshot if one was asked for and logs a summary of the frame
// times (work per frame, the pacing wait left out). Returns 0, or 1 when the
// window could not be opened or the screenshot not written.
int RunWindowed(Engine& engine, const WindowOptions& window, const WindowedRunOptions& run);

// Draws the current state of `engine` once into an offscreen surface of the
// engine's screen size and writes it as a PNG (for headless runs).
bool SaveOffscreenScreenshot(Engine& engine, const std::string& path);

// Opens a web address in the system's browser; false (logged) on failure.
bool OpenURL(const std::string& url);

}  // namespace engine
