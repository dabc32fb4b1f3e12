/*
 * Registers the analytics components under the names scene files use; the FirstTime check makes a
 * repeated call return without adding them again.
 */
#include "analytics/scene_types.h"

#include "analytics/app_metrica_activator.h"
#include "analytics/statistic.h"
#include "analytics/test_ab_group_controller.h"

namespace Statistics {

void RegisterSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("analytics")) return;
    r.AddComponentType<Statistic>("Statistic");
    r.AddComponentType<AppMetricaActivator>("AppMetricaActivator");
    r.AddComponentType<::TestABGroupController>("TestABGroupController");
}

}  // namespace Statistics
