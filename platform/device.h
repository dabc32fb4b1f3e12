// Facts about the device and the application build: the device's unique
// identifier, the application's version and identifier, and the system
// language. They belong to the installed platform (platform/platform.h); the
// runner fills them at start (the desktop keeps a generated device id in the
// data folder), tests set what they need.
#pragma once

#include <string>

namespace engine {

// The installed platform's facts (DeviceFacts below).
class Device {
public:
    // Stable per installation; the empty text until the runner sets one.
    static const std::string& deviceUniqueIdentifier();
    // The application's version text, e.g. "1.0.0".
    static const std::string& appVersion();
    // The application's package identifier, e.g. "com.example.jewelry".
    static const std::string& appIdentifier();
    // The device's language by its English name ("English", "Russian", ...).
    static const std::string& systemLanguage();

    static void SetDeviceUniqueIdentifier(std::string value);
    static void SetAppVersion(std::string value);
    static void SetAppIdentifier(std::string value);
    static void SetSystemLanguage(std::string value);

    // Back to the defaults above.
    static void Reset();

    static constexpr const char* DefaultAppVersion = "1.0.0";
    static constexpr const char* DefaultAppIdentifier = "com.example.jewelry";
    static constexpr const char* DefaultSystemLanguage = "English";
};

struct DeviceFacts {
    std::string deviceUniqueIdentifier;
    std::string appVersion = Device::DefaultAppVersion;
    std::string appIdentifier = Device::DefaultAppIdentifier;
    std::string systemLanguage = Device::DefaultSystemLanguage;
};

}  // namespace engine
