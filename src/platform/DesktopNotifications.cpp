#include "platform/DesktopNotifications.h"

#include "engine/Clock.h"
#include "engine/DateText.h"
#include "engine/Debug.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

constexpr std::size_t MaxText = 1000;

// A text the notification server can take as it is: UTF-8, no control characters
// but a line break, and short. The design's texts are this; a damaged data file's
// need not be, and then nothing is shown rather than something garbled.
bool Showable(const std::string& text)
{
    if (text.size() > MaxText)
        return false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n') || c == 0x7f)
                return false;
            ++i;
            continue;
        }
        int more = 0;
        if (c >= 0xc2 && c <= 0xdf)
            more = 1;
        else if (c >= 0xe0 && c <= 0xef)
            more = 2;
        else if (c >= 0xf0 && c <= 0xf4)
            more = 3;
        else
            return false;
        if (i + more >= text.size())
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        // No longer forms of shorter characters, no surrogate halves, nothing past U+10FFFF.
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if ((c == 0xe0 && second < 0xa0) || (c == 0xed && second >= 0xa0) || (c == 0xf0 && second < 0x90)
            || (c == 0xf4 && second >= 0x90))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// The folder as one spelling: however the command line wrote it, the same timer and files.
std::string Canonical(const std::string& folder)
{
    std::error_code ec;
    std::string canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec).string();
    return canonical.empty() ? folder : canonical;
}

// One run of the game says once that it cannot show them, however often the scene is built.
bool saidMissing = false;

} // namespace

DesktopNotifications::DesktopNotifications(std::string dataFolder, FileSystem& fileSystem)
    : m_file(dataFolder, fileSystem)
    , m_folder(std::move(dataFolder))
{
    const std::string missing = Missing();
    if (missing.empty()) {
        m_timers = std::make_unique<engine::UserTimers>();
        return;
    }
    if (!saidMissing)
        engine::Debug::Log("Notifications: " + missing + "; the reminder is kept in " + m_file.Path() + " only");
    saidMissing = true;
}

DesktopNotifications::~DesktopNotifications()
{
    // The timers' thread finishes what it was asked first: a reminder handed over as the
    // game quits is still handed over.
    if (!m_timers)
        return;
    m_timers->Settle();
    LogHandOvers();
}

std::string DesktopNotifications::Missing()
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if ((!bus || !*bus) && !(runtime && *runtime && std::filesystem::is_socket(std::string(runtime) + "/bus", ec)))
        return "no session bus (DBUS_SESSION_BUS_ADDRESS is not set) to reach the desktop's notification server";
    return engine::UserTimers::Missing();
}

std::string DesktopNotifications::TimerName(const std::string& dataFolder, int id)
{
    // Two data folders are two players, each with a reminder of its own.
    const std::string folder = Canonical(dataFolder);
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : folder)
        hash = (hash ^ c) * 1099511628211ull;
    char name[64];
    std::snprintf(name, sizeof name, "munch-squad-reminder-%016llx-%u", static_cast<unsigned long long>(hash),
        static_cast<unsigned>(id));
    return name;
}

std::string DesktopNotifications::ShownFile(const std::string& dataFolder, int id)
{
    return Canonical(dataFolder) + "/notification-" + std::to_string(static_cast<unsigned>(id)) + ".shown";
}

std::optional<std::uint32_t> DesktopNotifications::ShownNumber(const std::string& said)
{
    // busctl's answer to Notify: "u 17", the number the server gave the notification.
    if (said.size() < 3 || said.size() > 13 || !said.starts_with("u "))
        return std::nullopt;
    const std::string digits = said.back() == '\n' ? said.substr(2, said.size() - 3) : said.substr(2);
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const auto number = std::stoull(digits);
    if (number == 0 || number > 0xffffffffull)
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

std::vector<std::string> DesktopNotifications::CloseCommand(std::uint32_t shown, const char* busAddress)
{
    return { "busctl", BusOption(busAddress), "call", "--", "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "CloseNotification", "u", std::to_string(shown) };
}

std::string DesktopNotifications::BusOption(const char* busAddress)
{
    // An address can also name a program to start (unixexec:) or a list to try; only one
    // socket, in the characters D-Bus writes addresses with, is handed on.
    const std::string address = busAddress ? busAddress : "";
    if (!address.starts_with("unix:") || address.size() > 512)
        return "--user";
    for (char c : address)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::string_view("/._=,:%-").find(c) != std::string_view::npos))
            return "--user";
    return "--address=" + address;
}

std::vector<std::string> DesktopNotifications::NotifyCommand(const Notification& notification, const char* busAddress)
{
    if (notification.title.empty() || !Showable(notification.title) || !Showable(notification.text))
        return {};
    // busctl takes each value as one word of the call's signature; "--" ends its options,
    // so a text that starts with '-' is a text.
    return { "busctl", BusOption(busAddress), "call", "--", "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify", "susssasa{sv}i", AppName, "0", IconName, notification.title,
        notification.text, "0", "1", "desktop-entry", "s", "munch-squad", "-1" };
}

void DesktopNotifications::Settle()
{
    if (!m_timers)
        return;
    m_timers->Settle();
    LogHandOvers();
}

void DesktopNotifications::LogHandOvers()
{
    for (const auto& armed : m_timers->TakeArmed())
        engine::Debug::Log("Notifications: the desktop shows it by the timer " + armed);
    for (const auto& note : m_timers->TakeNotes())
        engine::Debug::Log("Notifications: the shown reminder was not withdrawn: " + note);
    for (const auto& failure : m_timers->TakeFailures())
        engine::Debug::LogWarning("Notifications: the desktop's timer was not changed: " + failure);
}

void DesktopNotifications::RegisterChannel(const Channel& channel) { m_file.RegisterChannel(channel); }

NotificationService::Status DesktopNotifications::CheckStatus(int id)
{
    if (m_timers)
        LogHandOvers();
    return m_file.CheckStatus(id);
}

void DesktopNotifications::Cancel(int id)
{
    m_file.Cancel(id);
    if (!m_timers)
        return;
    LogHandOvers();
    m_timers->Disarm(TimerName(m_folder, id));
    WithdrawShown(id);
}

void DesktopNotifications::WithdrawShown(int id)
{
    // A reminder already shown is taken off the desktop too, as a phone takes it out of
    // its list: the timer's command left the server's number for it beside the save.
    const std::string path = ShownFile(m_folder, id);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return;
    std::string said;
    {
        std::ifstream in(path, std::ios::binary);
        char buffer[32] {};
        in.read(buffer, sizeof buffer);
        said.assign(buffer, static_cast<std::size_t>(in.gcount()));
    }
    std::filesystem::remove(path, ec);
    const auto shown = ShownNumber(said);
    if (!shown) {
        engine::Debug::Log("Notifications: " + path + " does not hold the number of a shown notification; removed");
        return;
    }
    m_timers->RunNow(TimerName(m_folder, id), CloseCommand(*shown, std::getenv("DBUS_SESSION_BUS_ADDRESS")));
}

void DesktopNotifications::SendNotification(const Notification& notification, const std::string& channelId, int id)
{
    m_file.SendNotification(notification, channelId, id);
    if (!m_timers)
        return;
    LogHandOvers();
    auto command = NotifyCommand(notification, std::getenv("DBUS_SESSION_BUS_ADDRESS"));
    if (command.empty()) {
        engine::Debug::LogWarning("Notifications: notification " + std::to_string(id)
            + " has a title or text the desktop cannot show (empty, too long, control characters or not UTF-8); "
              "it is kept in the file only");
        // The one it replaces must not be shown in its place.
        m_timers->Disarm(TimerName(m_folder, id));
        return;
    }
    if (notification.fireTime.ticks <= engine::Clock::SystemNow().ticks) {
        // A run on a clock of its own (a replay, a test) can ask for a time this machine has
        // passed; no timer would ever fire for it.
        engine::Debug::Log("Notifications: notification " + std::to_string(id) + " is due at "
            + engine::DateText(notification.fireTime) + ", already past on this machine's clock; not handed to the desktop");
        m_timers->Disarm(TimerName(m_folder, id));
        return;
    }
    // A folder the manager might read otherwise than it is written keeps no number, and
    // its reminder, once shown, stays until the player dismisses it.
    const std::string shown = ShownFile(m_folder, id);
    m_timers->Arm(TimerName(m_folder, id), notification.fireTime, std::move(command),
        engine::UserTimers::SafePath(shown) ? shown : std::string());
}
