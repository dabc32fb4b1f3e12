#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/gles/gles_renderer.h"
#include "platform/sdl/event_mapping.h"
#include "platform/ui_system.h"
#include "platform/window.h"

namespace engine {

struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
    sdl::EventState events;
    DrawList overlay;
    bool textInputOn = false;
    bool videoStarted = false;
    bool holdBeforeLoads = true;
    bool drewOnce = false;  // a picture has been drawn since the window opened
    bool held = false;      // this frame was not drawn: the last picture stays shown
};

namespace {

const DrawList* UiOverlay(Engine& engine, DrawList& list) {
    list.Clear();
    if (auto* ui = engine.FindService<ui::UISystem>()) ui->BuildDrawList(list);
    return &list;
}

void UpdateSizes(SDL_Window* window, sdl::EventState& s, Engine& engine) {
    SDL_GetWindowSize(window, &s.windowWidth, &s.windowHeight);
    SDL_GL_GetDrawableSize(window, &s.drawableWidth, &s.drawableHeight);
    engine.screen().width = std::max(1, s.drawableWidth);
    engine.screen().height = std::max(1, s.drawableHeight);
}

}  // namespace

DesktopWindow::DesktopWindow() : impl_(std::make_unique<Impl>()) {}

DesktopWindow::~DesktopWindow() { Close(); }

bool DesktopWindow::isOpen() const { return impl_->window != nullptr; }

SceneRenderer* DesktopWindow::renderer() const { return impl_->renderer.get(); }

Status DesktopWindow::Open(Engine& engine, const WindowOptions& options) {
    Close();
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as finger events; mouse clicks must not become touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return Error{std::string("Window: SDL could not start video: ") + SDL_GetError() +
                     " (without a display, run with --headless or SDL_VIDEODRIVER=offscreen)"};
    }
    impl_->videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, options.width), std::max(1, options.height), flags);
    if (!impl_->window) {
        Error error{std::string("Window: SDL could not open a window: ") + SDL_GetError()};
        Close();
        return error;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        Error error{std::string("Window: no OpenGL ES 3.0 context: ") + SDL_GetError()};
        Close();
        return error;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    impl_->renderer = MakeGlesRenderer();
    // The offscreen driver's surface is an EGL pixel buffer: swapping leaves
    // its pixels as they are. A window's buffers after a swap are not known,
    // nor is a browser canvas's.
    impl_->renderer->SetSurfaceKeepsPixels(std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen");

    UpdateSizes(impl_->window, impl_->events, engine);
    impl_->events.resized = [this, &engine] { UpdateSizes(impl_->window, impl_->events, engine); };
    impl_->events.textSink = [&engine](std::string_view text) {
        if (auto* ui = engine.FindService<ui::UISystem>()) ui->FeedText(text);
    };
    SDL_StopTextInput();
    impl_->textInputOn = false;
    Log(std::string("Window: ") + std::to_string(engine.screen().width) + "x" +
        std::to_string(engine.screen().height) + " on " + SDL_GetCurrentVideoDriver());
    return Status::Ok();
}

void DesktopWindow::Close() {
    impl_->renderer.reset();  // frees GL objects while the context still exists
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    impl_->context = nullptr;
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    impl_->events.resized = nullptr;
    impl_->events.textSink = nullptr;
    if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    impl_->videoStarted = false;
}

void DesktopWindow::PumpEvents(Engine& engine) {
    if (!isOpen()) return;
    // Typed text is wanted only while a text field is selected.
    auto* ui = engine.FindService<ui::UISystem>();
    const bool wantText = ui && ui->wantsTextInput();
    if (wantText != impl_->textInputOn) {
        if (wantText) SDL_StartTextInput();
        else SDL_StopTextInput();
        impl_->textInputOn = wantText;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl::ApplyEvent(engine, e, impl_->events);
}

void DesktopWindow::Render(Engine& engine) {
    if (!impl_->renderer) return;
    if (impl_->holdBeforeLoads && impl_->drewOnce && engine.screenLoadPending()) {
        // The cameras still report the frame as drawn: the game's handlers
        // run as on every other frame.
        Camera::RaisePostRenderAll(engine);
        impl_->held = true;
        return;
    }
    impl_->drewOnce = true;
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    const DrawList* overlay = overlaySource_ ? overlaySource_(engine) : UiOverlay(engine, impl_->overlay);
    impl_->renderer->Render(engine, overlay);
}

FrameImage DesktopWindow::ReadPixels() { return impl_->renderer ? impl_->renderer->ReadPixels() : FrameImage{}; }

bool DesktopWindow::SavePng(const std::string& path) {
    if (!impl_->renderer) {
        LogError("Screenshot " + path + ": no window");
        return false;
    }
    return impl_->renderer->SavePng(path);
}

void DesktopWindow::Present() {
    if (impl_->held) {
        impl_->held = false;  // nothing new to show
        return;
    }
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

void DesktopWindow::SetHoldBeforeLoads(bool hold) { impl_->holdBeforeLoads = hold; }

bool DesktopWindow::heldThisFrame() const { return impl_->held; }

bool OpenURL(const std::string& url) {
    if (url.empty()) {
        LogError("OpenURL: empty address");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogError("OpenURL " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
