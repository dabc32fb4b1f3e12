/*
 * Sends vibration requests to a static Java method. VibroExt and VibroController each check their
 * own switch and then share UniVibration, which builds the class name from the settings and makes
 * the call. An empty package or an earlier failure ends the request before Java is reached.
 */
#include "flow/vibration.h"

#include "platform/java_bridge.h"
#include "platform/log.h"
#include "platform/process_state.h"
#include "platform/settings.h"
#include "player/storage.h"
#include "player/user_data.h"

namespace {

// Set once the plugin could not be reached, so the error is logged once per
// process rather than at every grinder contact.
engine::ProcessLocal<bool> pluginMissing{false};
// The comma operator runs Declare during static initialization and yields true, so the key is
// declared without an explicit call.
const bool declared = (VibrationSettings::Declare(), true);

}  // namespace

void VibrationSettings::Declare() {
    engine::Settings::Declare({JavaPackage, DefaultJavaPackage, false,
                               "Java package of the vibration plugin class UniVibration; empty turns vibration off"});
}

std::string VibrationSettings::PluginClassName() {
    (void)declared;
    std::string package = engine::Settings::GetString(JavaPackage);
    if (package.empty()) return {};
    return package + "." + PluginClass;
}

void UniVibration::Vibrate(int milliseconds) {
    if (pluginMissing) return;
    std::string className = VibrationSettings::PluginClassName();
    if (className.empty()) return;
    try {
        engine::JavaBridge().FindClass(className)->CallStatic(VibrationSettings::PluginMethod, {milliseconds});
    } catch (const engine::JavaException& e) {
        // Set on the first JavaException, whether from finding the class or from the call; later
        // requests in this process then return at the top.
        pluginMissing = true;
        engine::LogError("Vibration plugin " + className + " is not available: " + e.what());
    }
}

void VibroExt::Vibrate(int milliseconds) {
    if (UserData::Instance().IsVibrationEnabled()) UniVibration::Vibrate(milliseconds);
}

void VibroController::Vibrate(int milliseconds) {
    if (Storage::VibroEnabled()) UniVibration::Vibrate(milliseconds);
}
