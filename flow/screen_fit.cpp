/*
 * Adapts cameras and canvas scaling to screens shaped differently from the design. The screen_fit
 * functions hold the arithmetic; CameraResizer applies it at Start and after each change of screen
 * size, while CanvasScaleHelper sets its own scaler once at Start. Both log an error and stop if
 * their component is missing or the design height is not positive, since the design aspect divides
 * by that height.
 */
#include "flow/screen_fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace screen_fit {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

float FieldOfViewAtAspect(float degrees, float ratio) {
    // Works on the tangent of the half angle: 90 degrees at ratio 2 gives tan 45 = 1, halved to
    // 0.5, and so about 53.1 degrees.
    return 2.0f * std::atan(std::tan(degrees * kDegToRad / 2.0f) / ratio) * kRadToDeg;
}

float PerspectiveFieldOfView(float defaultDegrees, float defaultAspect, float aspect) {
    if (defaultAspect < aspect) return defaultDegrees;
    // Goes from vertical to horizontal at the design's shape and back at the real one, which keeps
    // the designed width in view. For 60 degrees, design aspect 0.5 and actual 0.4, the result is
    // about 71.6 degrees.
    const float horizontal = FieldOfViewAtAspect(defaultDegrees, 1.0f / defaultAspect);
    return FieldOfViewAtAspect(horizontal, aspect);
}

float MatchFor(float designAspect, float screenAspect) { return designAspect > screenAspect ? 0.0f : 1.0f; }

std::string FloatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace screen_fit

namespace {

// Width / height of the screen part the game's interface covers (the first
// canvas scaler's area); the screen's own aspect without a scaler.
float PlayColumnAspect(engine::Engine& e) {
    const engine::Screen& screen = e.screen();
    const auto* scaler = e.FindObjectOfType<ui::CanvasScaler>();
    if (!scaler) return screen.aspect();
    const engine::Rect area = scaler->CanvasArea(screen);
    // Divides by the whole screen's height, not the area's: a column 600 wide on a screen 1200
    // high gives 0.5. The area's height only serves to detect an empty area.
    return area.height > 0 ? area.width / static_cast<float>(screen.height) : screen.aspect();
}

void LogAspects(float designAspect, float screenAspect) {
    engine::Log("def " + screen_fit::FloatText(designAspect) + " cam " + screen_fit::FloatText(screenAspect));
}

}  // namespace

void CameraResizer::Start() {
    _camera = GetComponent<engine::Camera>();
    if (!_camera) {
        engine::LogError("CameraResizer on " + gameObject().name + " has no camera");
        return;
    }
    if (defaultResolution.y <= 0) {
        engine::LogError("CameraResizer on " + gameObject().name + ": the default resolution has no height");
        // Cleared so that Update, which tests _camera, does not call Fit with this resolution.
        _camera = nullptr;
        return;
    }
    Fit();
}

void CameraResizer::Update() {
    // A resized window is fitted again.
    const engine::Screen& screen = engine().screen();
    if (_camera && (screen.width != _fittedWidth || screen.height != _fittedHeight)) Fit();
}

void CameraResizer::Fit() {
    // Recorded before the orthographic return, so both camera kinds store the size Update compares
    // and are not fitted again every frame.
    _fittedWidth = engine().screen().width;
    _fittedHeight = engine().screen().height;
    const float designAspect = defaultResolution.x / defaultResolution.y;
    const float cameraAspect = _camera->aspect();
    if (_camera->orthographic) {
        // The design's width spans the interface's play column (the whole
        // width of a portrait screen, a centred column of a wider one), so
        // the scene and the interface scale together.
        const float columnAspect = std::min(cameraAspect, PlayColumnAspect(engine()));
        // A narrower column needs a larger view: size 5, design 0.5625 and column 0.45 give 5 x
        // 1.25 = 6.25.
        _camera->orthographicSize = defaultSize * (designAspect / columnAspect);
        return;
    }
    _camera->fieldOfView = screen_fit::PerspectiveFieldOfView(defaultSize, designAspect, cameraAspect);
    engine::Log("resize camera " + gameObject().name + " : " + screen_fit::FloatText(_camera->fieldOfView));
    const float screenAspect = engine().screen().aspect();
    LogAspects(designAspect, screenAspect);
    if (auto* scaler = engine().FindObjectOfType<ui::CanvasScaler>())
        scaler->matchWidthOrHeight = screen_fit::MatchFor(designAspect, screenAspect);
}

void CanvasScaleHelper::Start() {
    auto* scaler = GetComponent<ui::CanvasScaler>();
    if (!scaler) {
        engine::LogError("CanvasScaleHelper on " + gameObject().name + " has no canvas scaler");
        return;
    }
    if (scaler->referenceResolution.y <= 0) {
        engine::LogError("CanvasScaleHelper on " + gameObject().name + ": the reference resolution has no height");
        return;
    }
    const float designAspect = scaler->referenceResolution.x / scaler->referenceResolution.y;
    const float screenAspect = engine().screen().aspect();
    LogAspects(designAspect, screenAspect);
    // A perspective CameraResizer writes the same field on the first scaler it finds, using its
    // own design aspect; where both reach one scaler, the later write stands.
    scaler->matchWidthOrHeight = screen_fit::MatchFor(designAspect, screenAspect);
}
