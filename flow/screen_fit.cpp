#include "flow/screen_fit.h"

#include <charconv>
#include <cmath>

namespace screen_fit {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

float FieldOfViewAtAspect(float degrees, float ratio) {
    return 2.0f * std::atan(std::tan(degrees * kDegToRad / 2.0f) / ratio) * kRadToDeg;
}

float PerspectiveFieldOfView(float defaultDegrees, float defaultAspect, float aspect) {
    if (defaultAspect < aspect) return defaultDegrees;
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
        return;
    }
    const float designAspect = defaultResolution.x / defaultResolution.y;
    const float cameraAspect = _camera->aspect();
    if (_camera->orthographic) {
        _camera->orthographicSize = defaultSize * (designAspect / cameraAspect);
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
    scaler->matchWidthOrHeight = screen_fit::MatchFor(designAspect, screenAspect);
}
