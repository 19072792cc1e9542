/*
 * Keeps notification channels and scheduled notifications in one JSON file, with no state in
 * memory but its path. Every call reads the whole file; those that change something edit the
 * parsed copy and write all of it back. Nothing here fires a notification: its status is worked
 * out by comparing the stored time with the clock.
 */
#include "services/FileNotifications.h"

#include "engine/Clock.h"
#include "engine/Debug.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

namespace {

// Always returns an object holding both arrays, so callers can index them without checks. Parsing
// runs with exceptions off; a damaged file gives a discarded value, which is logged and replaced
// by the empty form.
nlohmann::json Read(const std::string& path)
{
    nlohmann::json empty { { "channels", nlohmann::json::array() }, { "notifications", nlohmann::json::array() } };
    std::ifstream file(path);
    if (!file)
        return empty;
    auto root = nlohmann::json::parse(file, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("channels") || !root["channels"].is_array()
        || !root.contains("notifications") || !root["notifications"].is_array()) {
        engine::Debug::LogWarning(path + ": not a notifications file; starting a new one");
        return empty;
    }
    return root;
}

void Write(const std::string& path, const nlohmann::json& root)
{
    // Written beside and renamed, so a crash leaves the old file or the new one.
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename below, so the buffered text has been
        // handed over by then.
        std::ofstream file(temporary, std::ios::trunc);
        file << root.dump(2) << '\n';
        if (!file) {
            engine::Debug::LogWarning("Notifications cannot write " + temporary);
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        engine::Debug::LogWarning("Notifications cannot replace " + path);
}

} // namespace

// The folder must already exist, since opening a file for writing does not create it.
FileNotifications::FileNotifications(std::string dataFolder) : path(std::move(dataFolder) + "/notifications.json") { }

void FileNotifications::RegisterChannel(const Channel& channel)
{
    auto root = Read(path);
    auto& channels = root["channels"];
    // Registering an id again replaces its entry instead of adding a second one. erase returns the
    // next element, so the iterator stays valid.
    for (auto it = channels.begin(); it != channels.end();)
        it = (it->is_object() && it->value("id", "") == channel.id) ? channels.erase(it) : it + 1;
    channels.push_back({ { "id", channel.id }, { "name", channel.name }, { "description", channel.description },
        { "importance", channel.importance } });
    Write(path, root);
}

NotificationService::Status FileNotifications::CheckStatus(int id)
{
    const auto root = Read(path);
    for (const auto& n : root["notifications"]) {
        // An entry without an id reads as -1 and is passed over, provided callers do not use -1
        // themselves.
        if (!n.is_object() || n.value("id", -1) != id)
            continue;
        const auto fire = n.value("fireTime", std::int64_t { 0 });
        // A time equal to now counts as delivered: for a fireTime of 1000, the status is Scheduled
        // at 999 and Delivered from 1000 on. Delivered entries stay in the file until cancelled or
        // replaced.
        return fire <= engine::Clock::Now().ticks ? Status::Delivered : Status::Scheduled;
    }
    return Status::Unknown;
}

// An unknown id is no error; the file is then written back with the same entries.
void FileNotifications::Cancel(int id)
{
    auto root = Read(path);
    auto& list = root["notifications"];
    for (auto it = list.begin(); it != list.end();)
        it = (it->is_object() && it->value("id", -1) == id) ? list.erase(it) : it + 1;
    Write(path, root);
}

void FileNotifications::SendNotification(const Notification& notification, const std::string& channelId, int id)
{
    auto root = Read(path);
    auto& list = root["notifications"];
    // An explicit id: a newer notification takes the older one's place.
    for (auto it = list.begin(); it != list.end();)
        it = (it->is_object() && it->value("id", -1) == id) ? list.erase(it) : it + 1;
    list.push_back({ { "id", id }, { "channel", channelId }, { "title", notification.title },
        { "text", notification.text }, { "largeIcon", notification.largeIcon },
        { "fireTime", notification.fireTime.ticks } });
    Write(path, root);
}
