// Vibration through the device's vibration plugin: the static Java method
// "vibrate(int milliseconds)" of the class UniVibration, whose package is the
// setting "vibration_java_package". An empty package turns vibration off; a
// platform without the plugin logs one error and then vibrates never.
#pragma once

#include <string>

struct VibrationSettings {
    static constexpr const char* JavaPackage = "vibration_java_package";
    static constexpr const char* DefaultJavaPackage = "com.example.univibration";
    static constexpr const char* PluginClass = "UniVibration";
    static constexpr const char* PluginMethod = "vibrate";

    // Declares the key above with engine::Settings::Declare (done once at
    // start-up; calling it again is harmless).
    static void Declare();
    // The fully qualified plugin class, or "" when the package is empty.
    static std::string PluginClassName();
};

// Follows the game's vibration button (UserData "VibroEnabled").
class VibroExt {
public:
    static void Vibrate(int milliseconds);
};

// Follows the application flag "vibro_enabled" (Storage::VibroEnabled).
class VibroController {
public:
    static void Vibrate(int milliseconds);
};

// The plugin call itself, without any switch.
class UniVibration {
public:
    static void Vibrate(int milliseconds);
};
