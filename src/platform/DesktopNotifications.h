#pragma once

#include "engine/UserTimers.h"
#include "platform/FileNotifications.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The desktop's notification service, shown: each notification is kept in
// notifications.json as FileNotifications keeps it, and also handed to the user's
// service manager as a timer that, at its fire time, sends it to the desktop's
// notification server (org.freedesktop.Notifications on the session bus), however
// long the game has been closed by then. Cancelling removes the timer too, and takes a
// reminder already shown off the desktop. A session with no bus or no service manager
// keeps the file only, and the log says so once.
class DesktopNotifications : public NotificationService {
public:
    explicit DesktopNotifications(std::string dataFolder, FileSystem& fileSystem = FileSystem::Posix());
    ~DesktopNotifications() override;

    void RegisterChannel(const Channel& channel) override;
    Status CheckStatus(int id) override;
    void Cancel(int id) override;
    void SendNotification(const Notification& notification, const std::string& channelId, int id) override;

    // Whether notifications reach the desktop, rather than the file only.
    bool Shown() const { return m_timers != nullptr; }
    // Waits until the service manager has what was asked of it (tests, and quitting).
    void Settle();

    // Why this session cannot show a notification later, or empty when it can.
    static std::string Missing();
    // The timer that stands for notification `id` of the game kept in `dataFolder`.
    static std::string TimerName(const std::string& dataFolder, int id);
    // Where the timer's command leaves the number the server gave the shown notification.
    static std::string ShownFile(const std::string& dataFolder, int id);
    // That number, from what the file holds ("u 17"); none when it holds anything else.
    static std::optional<std::uint32_t> ShownNumber(const std::string& said);
    // What takes a shown notification off the desktop.
    static std::vector<std::string> CloseCommand(std::uint32_t shown, const char* busAddress);
    // What the timer runs: one call of the notification server's Notify on the session
    // bus at `busAddress` (the game's DBUS_SESSION_BUS_ADDRESS, or null), as an argument
    // vector; empty when the texts are not fit to show.
    static std::vector<std::string> NotifyCommand(const Notification& notification, const char* busAddress);
    // busctl's choice of bus: the game's own when it is a plain socket address, so the
    // reminder reaches the session the game saw; else the manager's (--user).
    static std::string BusOption(const char* busAddress);

    static constexpr const char* AppName = "Munch Squad";
    // The installed desktop icon; it stands for the design's large icon.
    static constexpr const char* IconName = "munch-squad";

private:
    // What the timers' thread did since the last look, in the log.
    void LogHandOvers();
    void WithdrawShown(int id);

    FileNotifications m_file;
    std::string m_folder;
    std::unique_ptr<engine::UserTimers> m_timers; // null when the session cannot show them
};
