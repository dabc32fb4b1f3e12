/*
 * Hands an address to the platform's openUrl function, and logs and returns false when the address
 * is empty or no such function is installed.
 */
#include "platform/browser.h"

#include "platform/log.h"
#include "platform/platform.h"

namespace engine {

bool OpenInBrowser(const std::string& url) {
    if (url.empty()) {
        LogError("OpenInBrowser: empty address");
        return false;
    }
    const auto& open = Platform::Current().openUrl;
    if (!open) {
        LogWarning("OpenInBrowser: no browser on this platform for " + url);
        return false;
    }
    return open(url);
}

}  // namespace engine
