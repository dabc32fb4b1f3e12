/*
 * Ties three melting component classes to the names used for them in scenes; the FirstTime check
 * makes repeated calls harmless.
 */
#include "melting/scene_types.h"

#include "melting/materials_manager.h"
#include "melting/melting_screen_controller.h"
#include "melting/metall_picker_widget.h"

void RegisterMeltingSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("melting")) return;
    r.AddComponentType<MeltingScreenController>("MeltingScreenController");
    r.AddComponentType<MaterialsManager>("MaterialsManager");
    r.AddComponentType<MetallPickerWidget>("MetallPickerWidget");
}
