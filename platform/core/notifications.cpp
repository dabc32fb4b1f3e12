#include "platform/notifications.h"

#include <memory>

#include "platform/platform.h"

namespace engine {
namespace {

// The service of a platform without local notifications: it keeps nothing,
// so nothing is ever shown, cancelled or opened from.
class NoNotifications final : public IMobileNotifications {
public:
    void Initialize() override {}
    int SendNotification(const MobileNotificationParams&) override { return 0; }
    void CancelNotification(int) override {}
    void CancelAllNotifications() override {}
    void CancelScheduledNotification(int) override {}
    void CancelAllScheduledNotifications() override {}
    void CancelDisplayedNotification(int) override {}
    void CancelAllDisplayedNotifications() override {}
    std::optional<MobileNotificationCustomData> GetLastNotificationCustomData() override { return std::nullopt; }
};

}  // namespace

IMobileNotifications& MobileNotifications() {
    auto& service = Platform::Current().notifications;
    if (!service) service = std::make_unique<NoNotifications>();
    return *service;
}

}  // namespace engine
