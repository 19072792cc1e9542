/*
 * Interface for showing local notifications at a later time, grouped in channels and addressed by
 * integer ids.
 */
#pragma once

#include "engine/DateTime.h"

#include <string>

// A local notification service with channels.
class NotificationService {
public:
    struct Channel {
        std::string id, name, description;
        int importance = 3; // None 0, Low 2, Default 3, High 4
    };
    struct Notification {
        std::string title, text, smallIcon, largeIcon;
        // A moment on the clock, not a delay.
        engine::DateTime fireTime;
    };
    enum class Status { Unavailable = -1,
        Unknown = 0,
        Scheduled = 1,
        Delivered = 2 };

    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const Channel& channel) = 0;
    virtual Status CheckStatus(int id) = 0;
    virtual void Cancel(int id) = 0;
    // The caller chooses `id`, and nothing is returned, so it is the handle for CheckStatus and
    // Cancel.
    virtual void SendNotification(const Notification& notification, const std::string& channelId, int id) = 0;
};
