/*
 * Keeps notification channels and scheduled notifications in one JSON document on disk. Nothing is
 * cached between calls: each operation reads and checks the whole document, and those that change
 * it edit that copy and write it back. Reading and writing are separate steps, so calls have to
 * come one at a time. A document that fails the check is set aside and an empty one takes its
 * place.
 */
#include "platform/FileNotifications.h"

#include "engine/FieldPath.h"
#include "platform/AtomicFile.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/DesignData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace {

// Both lists are there from the start because CheckStatus indexes a const document, where asking
// for a missing key is undefined behaviour.
nlohmann::json Empty() { return { { "channels", nlohmann::json::array() }, { "notifications", nlohmann::json::array() } }; }

// What is wrong with the file's shape, naming the field, or empty when it is sound.
// Every later read takes the fields by these types, so one of another type must
// not get through.
std::string Fault(const nlohmann::json& root)
{
    if (!root.is_object())
        return "not an object";
    // `contains` has to come before the indexing, since the document is const here and a missing
    // key must not be looked up.
    for (const char* list : { "channels", "notifications" })
        if (!root.contains(list) || !root[list].is_array())
            return std::string(list) + " is not a list";
    const auto& channels = root["channels"];
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const auto& c = channels[i];
        const std::string at = "channels[" + std::to_string(i) + "]";
        if (!c.is_object())
            return at + " is not an object";
        for (const char* field : { "id", "name", "description" })
            if (!c.contains(field) || !c[field].is_string())
                return at + "." + field + " is not a text";
        if (!c.contains("importance") || !c["importance"].is_number_integer())
            return at + ".importance is not a whole number";
    }
    const auto& notifications = root["notifications"];
    for (std::size_t i = 0; i < notifications.size(); ++i) {
        const auto& n = notifications[i];
        const std::string at = "notifications[" + std::to_string(i) + "]";
        if (!n.is_object())
            return at + " is not an object";
        // Ids are read back as int later, so the range matters as well as the type: 4294967297
        // would otherwise be cut down to 1 and match another notification.
        if (!n.contains("id") || !n["id"].is_number_integer() || n["id"].get<std::int64_t>() < INT32_MIN
            || n["id"].get<std::int64_t>() > INT32_MAX)
            return at + ".id is not a whole number";
        for (const char* field : { "channel", "title", "text", "largeIcon" })
            if (!n.contains(field) || !n[field].is_string())
                return at + "." + field + " is not a text";
        if (!n.contains("fireTime") || !n["fireTime"].is_number_integer())
            return at + ".fireTime is not a whole number";
    }
    return {};
}

// A file that is not ours to read is kept for a look and the service starts afresh.
// `path` is the file itself, its links followed: a linked file is set aside, not its link.
nlohmann::json ReadFile(const std::string& path)
{
    std::error_code ec;
    // symlink_status looks at the path itself, so a link that leads nowhere still counts as
    // existing. An absent file gives the empty document without a warning.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return Empty();
    nlohmann::json root;
    std::string error;
    if (engine::DesignData::ReadFile(path, root, error)) {
        const std::string fault = Fault(root);
        if (fault.empty())
            return root;
        error = engine::FieldPath(path).Fault(fault);
    }
    // The ticks tell damaged files apart; rename would replace an earlier one of the same name.
    const std::string aside = path + ".damaged-" + std::to_string(engine::Clock::Now().ticks);
    // If the rename fails, the damaged file stays where it is, and each later read warns again
    // until a write replaces it.
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        engine::Debug::LogWarning(error + "; kept as " + aside + ", starting a new one");
    else
        engine::Debug::LogWarning(error + "; starting a new one");
    return Empty();
}

} // namespace

FileNotifications::FileNotifications(std::string dataFolder, FileSystem& fileSystem)
    : m_path(std::move(dataFolder) + "/notifications.json")
    , m_fs(fileSystem)
{
}

nlohmann::json FileNotifications::Read() const { return ReadFile(AtomicFile(m_path, m_fs).Target()); }

// Callers learn nothing of a failed write, which is only logged; the next Read then gives the
// document without their change.
void FileNotifications::Write(const nlohmann::json& root)
{
    AtomicFile file(m_path, m_fs);
    if (!file.Write(root.dump(2) + '\n'))
        engine::Debug::LogWarning("Notifications not written: " + file.FailureText() + "; the file before is kept");
}

void FileNotifications::RegisterChannel(const Channel& channel)
{
    auto root = Read();
    auto& channels = root["channels"];
    // erase returns the element after the removed one, so `it` steps forward only when nothing was
    // erased. Registering an id again therefore leaves one entry for it, with the new values, at
    // the end of the list.
    for (auto it = channels.begin(); it != channels.end();)
        it = (it->is_object() && it->value("id", "") == channel.id) ? channels.erase(it) : it + 1;
    channels.push_back({ { "id", channel.id }, { "name", channel.name }, { "description", channel.description },
        { "importance", channel.importance } });
    Write(root);
}

// The status is worked out from the clock at the moment of asking and is not stored: with fireTime
// 500, an id reads Scheduled at tick 499 and Delivered at 500. An id with no entry, such as a
// cancelled one, gives Unknown.
NotificationService::Status FileNotifications::CheckStatus(int id)
{
    const auto root = Read();
    for (const auto& n : root["notifications"]) {
        if (!n.is_object() || n.value("id", -1) != id)
            continue;
        const auto fire = n.value("fireTime", std::int64_t { 0 });
        return fire <= engine::Clock::Now().ticks ? Status::Delivered : Status::Scheduled;
    }
    return Status::Unknown;
}

// Takes out each entry with this id, whether its time has passed or not. An id that is not in the
// list changes nothing, but the file is written all the same.
void FileNotifications::Cancel(int id)
{
    auto root = Read();
    auto& list = root["notifications"];
    for (auto it = list.begin(); it != list.end();)
        it = (it->is_object() && it->value("id", -1) == id) ? list.erase(it) : it + 1;
    Write(root);
}

void FileNotifications::SendNotification(const Notification& notification, const std::string& channelId, int id)
{
    auto root = Read();
    auto& list = root["notifications"];
    // An explicit id: a newer notification takes the older one's place.
    for (auto it = list.begin(); it != list.end();)
        it = (it->is_object() && it->value("id", -1) == id) ? list.erase(it) : it + 1;
    // These names and types have to agree with what Fault demands, or the next Read would set the
    // whole file aside. smallIcon is not kept.
    list.push_back({ { "id", id }, { "channel", channelId }, { "title", notification.title },
        { "text", notification.text }, { "largeIcon", notification.largeIcon },
        { "fireTime", notification.fireTime.ticks } });
    Write(root);
}
