/*
 * Keeps notification calls in plain containers that a test can read afterwards; sending and
 * cancelling also drive the status that CheckStatus reports.
 */
#pragma once

#include "platform/NotificationService.h"

#include <map>
#include <vector>

// The notification service of tests: what was registered, scheduled and cancelled.
class RecordingNotifications : public NotificationService {
public:
    void RegisterChannel(const Channel& channel) override { channels.push_back(channel); }
    Status CheckStatus(int id) override
    {
        auto it = statuses.find(id);
        // An id without an entry, such as one just cancelled, reads as Unknown; find adds no
        // entry.
        return it == statuses.end() ? Status::Unknown : it->second;
    }
    void Cancel(int id) override
    {
        cancelled.push_back(id);
        scheduled.erase(id);
        statuses.erase(id);
    }
    void SendNotification(const Notification& notification, const std::string& channelId, int id) override
    {
        ++sends;
        // A repeated id replaces the earlier notification, while sends still grows.
        scheduled[id] = notification;
        scheduledChannels[id] = channelId;
        statuses[id] = Status::Scheduled;
    }

    std::vector<Channel> channels;
    std::map<int, Notification> scheduled;
    std::map<int, std::string> scheduledChannels;
    std::map<int, Status> statuses; // tests may set Delivered
    std::vector<int> cancelled;
    int sends = 0;
};
