/*
 * Static access to facts about the device and the app, all stored in the DeviceFacts of the
 * current Platform. Getters return references into that storage, so a caller that must keep a
 * value across a setter or Reset has to copy it.
 */
#include "platform/device.h"

#include <utility>

#include "platform/platform.h"

namespace engine {
namespace {

DeviceFacts& Facts() { return Platform::Current().device; }

}  // namespace

const std::string& Device::deviceUniqueIdentifier() { return Facts().deviceUniqueIdentifier; }
const std::string& Device::appVersion() { return Facts().appVersion; }
const std::string& Device::appIdentifier() { return Facts().appIdentifier; }
const std::string& Device::systemLanguage() { return Facts().systemLanguage; }

void Device::SetDeviceUniqueIdentifier(std::string value) { Facts().deviceUniqueIdentifier = std::move(value); }
void Device::SetAppVersion(std::string value) { Facts().appVersion = std::move(value); }
void Device::SetAppIdentifier(std::string value) { Facts().appIdentifier = std::move(value); }
void Device::SetSystemLanguage(std::string value) { Facts().systemLanguage = std::move(value); }

// Puts back the struct's defaults, which also drops values the platform filled in at startup.
void Device::Reset() { Facts() = DeviceFacts{}; }

}  // namespace engine
