// Fitting the camera and the interface to the screen's aspect.
//
// CameraResizer: when it starts and when the screen's size changes, fits its
// own camera, made for the aspect of defaultResolution, to the real screen:
// an orthographic camera scales its size so the design's width spans the
// interface's play column (see CanvasScaler::maxAspect); a perspective
// camera keeps the default horizontal field of view on narrower screens (the
// vertical one grows) and keeps defaultSize as its vertical field of view on
// wider ones. It then sets the screen's
// interface scaler to match width on narrower screens, else height.
//
// CanvasScaleHelper: once, when it starts, sets the scaler of its own object
// to match width when the screen is narrower than the scaler's reference
// resolution, else height.
#pragma once

#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace screen_fit {

// F(x, r) = 2 atan(tan(x / 2) / r), angles in degrees.
float FieldOfViewAtAspect(float degrees, float ratio);
// The vertical field of view for a perspective camera made with vertical
// field `defaultDegrees` at aspect `defaultAspect`, shown at `aspect`.
float PerspectiveFieldOfView(float defaultDegrees, float defaultAspect, float aspect);
// Scaler match for a design aspect on a screen aspect: 0 (width) when the
// screen is narrower than the design, else 1 (height).
float MatchFor(float designAspect, float screenAspect);
// Shortest text of a float, as the logs show it ("0.5625", "60").
std::string FloatText(float value);

}  // namespace screen_fit

class CameraResizer : public engine::ComponentOf<CameraResizer> {
public:
    engine::Vector2 defaultResolution{720, 1280};  // pixels the screens were made for
    float defaultSize = 3.8f;  // orthographic size, or vertical field of view in degrees

    template <class V>
    void Fields(V& v) {
        v("defaultResolution", defaultResolution);
        v("defaultSize", defaultSize);
    }

    void Start() override;
    void Update() override;

private:
    void Fit();

    engine::Ref<engine::Camera> _camera;
    int _fittedWidth = 0, _fittedHeight = 0;
};

class CanvasScaleHelper : public engine::ComponentOf<CanvasScaleHelper> {
public:
    template <class V>
    void Fields(V&) {}
    void Start() override;
};
