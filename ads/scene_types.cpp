/*
 * Enters the ads' component types into a scene registry, each under a text equal to its class
 * name, which is how scene data refers to them.
 */
#include "ads/scene_types.h"

#include "ads/ad_helpers.h"
#include "ads/ads_manager.h"
#include "ads/ads_manager_link.h"
#include "ads/interstitial_trigger.h"
#include "ads/rewarded_video_button.h"

namespace AdsModule {

void RegisterSceneTypes(engine::SceneRegistry& r) {
    // One key guards the whole list: when FirstTime returns false, none of the types is added.
    if (!r.FirstTime("ads")) return;
    r.AddComponentType<AdsManager>("AdsManager");
    r.AddComponentType<AdPlacementHolder>("AdPlacementHolder");
    r.AddComponentType<RewardedVideoButton>("RewardedVideoButton");
    r.AddComponentType<InterstitialTrigger>("InterstitialTrigger");
    r.AddComponentType<AdsButtonReadyChecker>("AdsButtonReadyChecker");
    r.AddComponentType<TestInterstitialButton>("TestInterstitialButton");
    r.AddComponentType<AdsManagerHack>("AdsManagerHack");
    r.AddComponentType<NativeAdClickHandler>("NativeAdClickHandler");
}

}  // namespace AdsModule
