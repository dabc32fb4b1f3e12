/*
 * Makes the polishing components known to the scene registry by name, with the FirstTime check
 * ending a repeated call before it adds the same types again.
 */
#include "polishing/scene_types.h"

#include "polishing/eraser_cutter.h"
#include "polishing/polish_machine.h"
#include "polishing/polish_machine_logic.h"
#include "polishing/tools_picker_widget.h"

void RegisterPolishingSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("polishing")) return;
    r.AddComponentType<PolishMachine>("PolishMachine");
    r.AddComponentType<PolishMachineLogic>("PolishMachineLogic");
    r.AddComponentType<EraserCutter>("EraserCutter");
    r.AddComponentType<ToolsPickerWidget>("ToolsPickerWidget");
}
