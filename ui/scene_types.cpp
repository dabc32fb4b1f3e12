/*
 * Ties the names used in scene files to the component classes that are created for them. A new
 * component of this framework needs its include and a line here, and the string has to match the
 * name written in the scenes.
 */
#include "ui/scene_types.h"

#include "ui/localization_components.h"
#include "ui/localization_manager.h"
#include "ui/objects_pool.h"
#include "ui/page_scroll_rect.h"
#include "ui/pool_object.h"
#include "ui/progress_bar.h"
#include "ui/resource_manager.h"
#include "ui/ui_click_handler.h"
#include "ui/window.h"
#include "ui/windows_manager.h"

namespace BaseModule {

void RegisterSceneTypes(engine::SceneRegistry& r) {
    // The key marks this whole group as registered, so a repeated call returns before adding any
    // type twice.
    if (!r.FirstTime("ui_framework")) return;
    r.AddComponentType<LocalizationManager>("LocalizationManager");
    r.AddComponentType<LocalizedText>("LocalizedText");
    r.AddComponentType<LocalizedButton>("LocalizedButton");
    r.AddComponentType<LocalizedImage>("LocalizedImage");
    r.AddComponentType<ObjectsPool>("ObjectsPool");
    r.AddComponentType<PoolObject>("PoolObject");
    r.AddComponentType<ResourceManager>("ResourceManager");
    r.AddComponentType<Window>("Window");
    r.AddComponentType<WindowsManager>("WindowsManager");
    r.AddComponentType<PageScrollRect>("PageScrollRect");
    r.AddComponentType<ProgressBar>("ProgressBar");
    r.AddComponentType<UIClickHandler>("UIClickHandler");
}

}  // namespace BaseModule
