// The UI toolkit: canvases and their scaling, rect transforms, graphics
// (images, labels and their effects), widgets, pointer events, and the UI
// system that lays out, ray-casts and fills the draw list. Game code
// includes this one header.
#pragma once

#include "platform/ui_canvas.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "platform/ui_layout.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_system.h"
#include "platform/ui_text.h"
#include "platform/ui_widgets.h"
