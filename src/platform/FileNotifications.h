#pragma once

#include "platform/NotificationService.h"

#include <string>

// The desktop's notification service: the scheduled notifications are kept in
// notifications.json in the data folder ({"channels": [...], "notifications":
// [{"id", "channel", "title", "text", "largeIcon", "fireTime"}]}). A notification
// whose fire time has passed reads as delivered.
class FileNotifications : public NotificationService {
public:
    explicit FileNotifications(std::string dataFolder);

    void RegisterChannel(const Channel& channel) override;
    Status CheckStatus(int id) override;
    void Cancel(int id) override;
    void SendNotification(const Notification& notification, const std::string& channelId, int id) override;

    const std::string& Path() const { return path; }

private:
    std::string path;
};
