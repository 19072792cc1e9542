#pragma once

#include "platform/FileSystem.h"
#include "platform/NotificationService.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

// The desktop's notification service: the scheduled notifications are kept in
// notifications.json in the data folder ({"channels": [...], "notifications":
// [{"id", "channel", "title", "text", "largeIcon", "fireTime"}]}). A notification
// whose fire time has passed reads as delivered. The file is replaced whole, as the
// save is, so a full disk or a crash leaves the one before.
class FileNotifications : public NotificationService {
public:
    explicit FileNotifications(std::string dataFolder, FileSystem& fileSystem = FileSystem::Posix());

    void RegisterChannel(const Channel& channel) override;
    Status CheckStatus(int id) override;
    void Cancel(int id) override;
    void SendNotification(const Notification& notification, const std::string& channelId, int id) override;

    const std::string& Path() const { return m_path; }

private:
    nlohmann::json Read() const;
    void Write(const nlohmann::json& root);

    std::string m_path;
    FileSystem& m_fs;
};
