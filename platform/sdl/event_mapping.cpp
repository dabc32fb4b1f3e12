#include "platform/sdl/event_mapping.h"

#include "platform/engine.h"

namespace engine::sdl {

KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + static_cast<int>(key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + static_cast<int>(key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + static_cast<int>(key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // the device's back key
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

Vector2 ToScreenPixels(const EventState& s, float windowX, float windowY) {
    const float sx = static_cast<float>(s.drawableWidth) / static_cast<float>(std::max(1, s.windowWidth));
    const float sy = static_cast<float>(s.drawableHeight) / static_cast<float>(std::max(1, s.windowHeight));
    // Pixel rows count from the top in SDL and from the bottom in the engine.
    return {windowX * sx, static_cast<float>(s.drawableHeight - 1) - windowY * sy};
}

namespace {

void ApplyWindowEvent(Engine& engine, const SDL_WindowEvent& w, EventState& s) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: engine.Quit(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            s.minimized = true;
            engine.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (s.minimized) {
                s.minimized = false;
                engine.SetPaused(false);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            if (s.resized) s.resized();
            break;
        default: break;
    }
}

}  // namespace

void ApplyEvent(Engine& engine, const SDL_Event& e, EventState& s) {
    Input& input = engine.input();
    switch (e.type) {
        case SDL_QUIT: engine.Quit(); break;
        case SDL_APP_WILLENTERBACKGROUND: engine.SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: engine.SetPaused(false); break;
        case SDL_WINDOWEVENT: ApplyWindowEvent(engine, e.window, s); break;

        // The mouse. Mouse events that SDL makes up from touches are skipped:
        // the touches themselves arrive as finger events.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.SetPointer(ToScreenPixels(s, static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                             e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.MovePointer(ToScreenPixels(s, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;

        // Touch: the first finger down is the pointer until it lifts.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const float wx = e.tfinger.x * static_cast<float>(s.windowWidth);
            const float wy = e.tfinger.y * static_cast<float>(s.windowHeight);
            const Vector2 p = ToScreenPixels(s, wx, wy);
            if (e.type == SDL_FINGERDOWN) {
                if (s.fingerDown) break;
                s.fingerDown = true;
                s.primaryFinger = e.tfinger.fingerId;
                input.SetPointer(p, true);
            } else if (s.fingerDown && e.tfinger.fingerId == s.primaryFinger) {
                if (e.type == SDL_FINGERMOTION) {
                    input.MovePointer(p);
                } else {
                    s.fingerDown = false;
                    input.SetPointer(p, false);
                }
            }
            break;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key != KeyCode::None) input.SetKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            if (s.textSink) s.textSink(e.text.text);
            break;
        default: break;
    }
}

}  // namespace engine::sdl
