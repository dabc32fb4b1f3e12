/*
 * Sets up the browser platform's analytics and Java bridge so that their calls end in one shared
 * sink, which writes a line to the file and then prints it.
 */
#include "platform/web/web_analytics.h"

#include <cstdio>
#include <memory>

#include "platform/desktop/desktop_analytics.h"
#include "platform/desktop/jsonl_file.h"
#include "platform/desktop/sdk_call_json.h"

namespace engine::web {

void AddWebAnalytics(Platform& platform, const std::filesystem::path& dataFolder) {
    auto file = std::make_shared<desktop::JsonlFile>(dataFolder / desktop::AnalyticsFileName);
    // The lambda shares ownership of the file, which therefore stays alive after this function
    // returns.
    desktop::SdkCallSink sink = [file](const nlohmann::json& line) {
        file->Write(line);
        std::printf("analytics %s\n", line.dump().c_str());  // stdout is the console's log
    };
    platform.analytics = {std::make_unique<desktop::JsonAppMetrica>(sink), std::make_unique<desktop::JsonAppsFlyer>(sink),
                          std::make_unique<desktop::JsonFacebook>(sink)};
    platform.javaBridge = std::make_unique<desktop::JsonJavaBridge>(sink);
}

}  // namespace engine::web
