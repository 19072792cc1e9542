#include "engine/Clock.h"
#include "engine/DateText.h"
#include "engine/Debug.h"
#include "engine/UserTimers.h"
#include "platform/DesktopNotifications.h"
#include "services/LocalNotificationsScript.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <csignal>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr std::int64_t Hour = 3600 * engine::DateTime::TicksPerSecond;

// An environment variable set for one test and put back after it.
class Setting {
public:
    Setting(const char* name, std::optional<std::string> value)
        : m_name(name)
    {
        if (const char* before = std::getenv(name))
            m_before = before;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~Setting()
    {
        if (m_before)
            ::setenv(m_name, m_before->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_before;
};

// A session as the desktop's, with a recording service manager: a session bus named, the
// manager's socket where systemd --user keeps it, and systemd-run and systemctl on PATH
// that write each command line they get (one word a line, "--end" after it) and exit
// with the status a test asks for; busctl too, for what the game runs itself.
class Session {
public:
    Session()
        : m_folder(fs::temp_directory_path() / ("munch-desktop-" + std::to_string(::getpid())))
        , m_bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (m_folder / "bus").string())
        , m_runtime("XDG_RUNTIME_DIR", (m_folder / "run").string())
        , m_path("PATH", (m_folder / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"))
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "run/systemd");
        fs::create_directories(m_folder / "bin");
        fs::create_directories(m_folder / "game");
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string socketPath = (m_folder / "run/systemd/private").string();
        socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        for (const char* program : { "systemd-run", "systemctl", "busctl" }) {
            const fs::path script = m_folder / "bin" / program;
            std::ofstream(script) << "#!/bin/sh\n{ echo \"$(basename \"$0\")\"; for w in \"$@\"; do echo \"$w\"; done; echo --end; } >> "
                                  << (m_folder / "commands.txt") << "\n"
                                  << "status=$(cat " << (m_folder / ("status-" + std::string(program))) << " 2>/dev/null)\n"
                                  << "[ -n \"$status\" ] && { echo \"Failed to start transient timer unit: Access denied\" >&2; exit $status; }\n"
                                  << "exit 0\n";
            fs::permissions(script, fs::perms::owner_all);
        }
    }
    ~Session()
    {
        ::close(m_socket);
        fs::remove_all(m_folder);
    }

    std::string Game() const { return (m_folder / "game").string(); }
    std::string Bus() const { return (m_folder / "bus").string(); }
    void ExitWith(const std::string& program, int status) { std::ofstream(m_folder / ("status-" + program)) << status; }
    // Each command line the manager got, oldest first.
    std::vector<std::vector<std::string>> Commands() const
    {
        std::vector<std::vector<std::string>> lines(1);
        std::ifstream in(m_folder / "commands.txt");
        for (std::string word; std::getline(in, word);) {
            if (word == "--end")
                lines.emplace_back();
            else
                lines.back().push_back(word);
        }
        lines.pop_back();
        return lines;
    }
    std::vector<std::vector<std::string>> CommandsOf(const std::string& program) const
    {
        auto lines = Commands();
        std::erase_if(lines, [&](const auto& line) { return line.empty() || line[0] != program; });
        return lines;
    }

private:
    fs::path m_folder;
    Setting m_bus, m_runtime, m_path;
    int m_socket = -1;
};

std::vector<std::string> Stop(const std::string& name)
{
    return { "systemctl", "--user", "stop", "--", name + ".timer", name + ".service" };
}

NotificationService::Notification Reminder(std::string title, std::string text)
{
    return { std::move(title), std::move(text), "", "large_icon", { engine::Clock::SystemNow().ticks + 4 * Hour, engine::DateTime::Kind::Local } };
}

bool WarnedOf(const std::string& start)
{
    const auto& lines = engine::Debug::Captured();
    return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.warning && line.text.starts_with(start); });
}

} // namespace

// The design's reminder, from the pause that schedules it to the start that removes it:
// the manager gets the old timer stopped, then a new one that at its time runs busctl's
// call of Notify with the reminder's words; the next start stops it again.
TEST(DesktopReminder, ItIsHandedToTheServiceManagerAndTheNextStartRemovesIt)
{
    Session session;
    engine::Debug::SetEcho(false);
    engine::Clock::Fix(engine::Clock::SystemNow());
    const std::string name = DesktopNotifications::TimerName(session.Game(), LocalNotificationsScript::ReminderId);
    {
        engine::TestScene scene;
        auto service = std::make_unique<DesktopNotifications>(session.Game());
        auto* desktop = service.get();
        ASSERT_TRUE(desktop->Shown());
        auto& script = scene.AddRoot("Notifications").AddComponent<LocalNotificationsScript>(std::move(service));
        scene.Tick();
        script.SheduleNotification(4);
        desktop->Settle();
        const auto lines = session.Commands();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], Stop(name));
        std::string calendar = engine::DateText({ engine::Clock::Now().ticks + 4 * Hour, engine::DateTime::Kind::Local });
        calendar[10] = ' ';
        const std::vector<std::string> expected = { "systemd-run", "--user", "--quiet", "--collect", "--unit=" + name,
            "--on-calendar=" + calendar, "--timer-property=AccuracySec=1s", "--timer-property=RemainAfterElapse=no",
            "--property=StandardOutput=truncate:" + DesktopNotifications::ShownFile(session.Game(), 1), "--",
            "busctl", "--address=unix:path=" + session.Bus(), "call", "--", "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications", "Notify", "susssasa{sv}i", "Munch Squad", "0", "munch-squad", "My bag is FULL!",
            "Collect your coins NOW to keep receiving them.", "0", "1", "desktop-entry", "s", "munch-squad", "-1" };
        EXPECT_EQ(lines[1], expected);
    }
    // The game quits and starts again: the reminder in the file is found and cancelled.
    engine::TestScene next;
    auto service = std::make_unique<DesktopNotifications>(session.Game());
    auto* desktop = service.get();
    next.AddRoot("Notifications").AddComponent<LocalNotificationsScript>(std::move(service));
    next.Tick();
    desktop->Settle();
    const auto lines = session.Commands();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], Stop(name));
    EXPECT_EQ(desktop->CheckStatus(LocalNotificationsScript::ReminderId), NotificationService::Status::Unknown);
}

// A reminder the desktop has shown is taken off it by the next start, by the number the
// server gave it (kept by the timer's command); a file that holds anything else is
// removed and nothing is closed.
TEST(DesktopReminder, TheNextStartWithdrawsAShownReminder)
{
    Session session;
    engine::Debug::SetEcho(false);
    engine::Clock::Fix(engine::Clock::SystemNow());
    const std::pair<std::string, std::optional<std::string>> table[] = { { "u 17\n", "17" }, { "u 4294967295", "4294967295" },
        { "u 0\n", std::nullopt }, { "u 4294967296\n", std::nullopt }, { "u -1\n", std::nullopt }, { "u 7; rm -rf ~\n", std::nullopt },
        { "s 7\n", std::nullopt }, { "u 7 8\n", std::nullopt }, { "", std::nullopt }, { "u \n", std::nullopt } };
    for (const auto& [said, closed] : table) {
        {
            DesktopNotifications desktop(session.Game());
            desktop.SendNotification(Reminder("title", "text"), "1", 1);
        }
        const std::string shown = DesktopNotifications::ShownFile(session.Game(), 1);
        std::ofstream(shown, std::ios::binary) << said;
        const auto before = session.CommandsOf("busctl").size();
        engine::TestScene next;
        auto service = std::make_unique<DesktopNotifications>(session.Game());
        auto* desktop = service.get();
        next.AddRoot("Notifications").AddComponent<LocalNotificationsScript>(std::move(service));
        next.Tick();
        desktop->Settle();
        const auto closes = session.CommandsOf("busctl");
        EXPECT_FALSE(fs::exists(shown)) << said;
        if (!closed) {
            EXPECT_EQ(closes.size(), before) << said;
            continue;
        }
        ASSERT_EQ(closes.size(), before + 1) << said;
        const std::vector<std::string> expected = { "busctl", "--address=unix:path=" + session.Bus(), "call", "--",
            "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "CloseNotification",
            "u", *closed };
        EXPECT_EQ(closes.back(), expected);
    }
}

// A data folder the manager could read otherwise than it is written keeps no number: its
// reminder is still handed over.
TEST(DesktopReminder, OnlyAPlainPathTakesTheShownNumber)
{
    for (const char* path : { "/home/a/.local/share/munch-squad/notification-1.shown", "/tmp/x_y-z/n.shown" })
        EXPECT_TRUE(engine::UserTimers::SafePath(path)) << path;
    for (const char* path : { "", "/", "relative/n", "/a b/n", "/a/../n", "/a/./n", "/a//n", "/a/", "/a%h/n", "/a$HOME/n", "/a:b/n", "/a\nb" })
        EXPECT_FALSE(engine::UserTimers::SafePath(path)) << path;
    const auto line = engine::UserTimers::ArmLine("n", engine::Clock::SystemNow(), { "busctl" }, "/a/n.shown");
    EXPECT_NE(std::find(line.begin(), line.end(), "--property=StandardOutput=truncate:/a/n.shown"), line.end());
    EXPECT_EQ(std::count_if(line.begin(), line.end(), [](const auto& w) { return w.starts_with("--property="); }),
        1);
    const auto plain = engine::UserTimers::ArmLine("n", engine::Clock::SystemNow(), { "busctl" });
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const auto& w) { return w.starts_with("--property="); }), 0);
}

// Pausing twice schedules one reminder, the later one; quitting waits for the hand-off.
TEST(DesktopReminder, ALaterReminderTakesTheTimersPlaceAndQuittingHandsItOver)
{
    Session session;
    engine::Debug::SetEcho(false);
    engine::Clock::Fix(engine::Clock::SystemNow());
    {
        DesktopNotifications desktop(session.Game());
        desktop.SendNotification(Reminder("first", "x"), "1", 1);
        desktop.SendNotification(Reminder("second", "x"), "1", 1);
    }
    const auto runs = session.CommandsOf("systemd-run");
    ASSERT_FALSE(runs.empty());
    EXPECT_LE(runs.size(), 2u);
    // The title, the fourth word of the call after the manager's "--".
    EXPECT_EQ(std::find(runs.back().begin(), runs.back().end(), "--")[13], "second");
    // Every timer started was first stopped, the same one.
    const auto lines = session.Commands();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i][0] == "systemd-run") {
            EXPECT_TRUE(i > 0 && lines[i - 1] == Stop(DesktopNotifications::TimerName(session.Game(), 1))) << i;
        }
    }
}

// A text is one word of the call, whatever it holds: no option, no second word, no
// variable of the manager's. The manager reads "$$" as "$", so the words are written with
// every "$" doubled, and read back they are the text.
TEST(DesktopReminder, TextsCannotChangeTheCommand)
{
    const std::string texts[] = { "-h", "--help", "$HOME", "${PATH}", "$$", "; rm -rf ~", "a b", "`id`", "%h %n", "\"q\" 'q'",
        "two\nlines", "ünïcødé 🦝" };
    for (const auto& text : texts) {
        const auto command = DesktopNotifications::NotifyCommand(Reminder(text, text), nullptr);
        ASSERT_EQ(command.size(), 20u) << text;
        EXPECT_EQ(command[12], text);
        EXPECT_EQ(command[13], text);
        const auto line = engine::UserTimers::ArmLine("munch-squad-reminder-0-1", engine::Clock::SystemNow(), command);
        const auto words = std::find(line.begin(), line.end(), "--");
        ASSERT_EQ(line.end() - words, 21) << text;
        std::string readBack = words[13];
        for (std::size_t at = readBack.find("$$"); at != std::string::npos; at = readBack.find("$$", at + 1))
            readBack.erase(at, 1);
        EXPECT_EQ(readBack, text);
    }
}

// The reminder goes to the session bus the game saw, when that is one socket; an address
// that is more (a program to start, a list to try, a character D-Bus would escape) leaves
// the choice to the manager's own session bus.
TEST(DesktopReminder, TheGamesOwnBusIsNamedOnlyWhenItIsOneSocket)
{
    const std::pair<const char*, std::string> table[] = {
        { "unix:path=/run/user/1000/bus", "--address=unix:path=/run/user/1000/bus" },
        { "unix:path=/tmp/dbus-x,guid=0123abcd", "--address=unix:path=/tmp/dbus-x,guid=0123abcd" },
        { "unix:abstract=/tmp/dbus-Q", "--address=unix:abstract=/tmp/dbus-Q" },
        { nullptr, "--user" },
        { "", "--user" },
        { "unixexec:path=/bin/sh,argv1=-c", "--user" },
        { "unix:path=/a;unix:path=/b", "--user" },
        { "unix:path=/a b", "--user" },
        { "tcp:host=example.org,port=1", "--user" },
        { "unix:path=/a\n", "--user" },
    };
    for (const auto& [address, option] : table)
        EXPECT_EQ(DesktopNotifications::BusOption(address), option) << (address ? address : "(none)");
}

// A title or text the server could not take as it is is not shown; the file keeps it
// and the timer that was there is stopped, so no older reminder comes in its place.
TEST(DesktopReminder, AnUnshowableTextIsKeptInTheFileOnly)
{
    const std::pair<std::string, std::string> bad[] = { { "", "text" }, { "a\x01title", "text" }, { "title", "tab\there" },
        { "\xff", "text" }, { "title", "\xc0\xaf" }, { "\xed\xa0\x80", "text" }, { "title", "\xe2\x82" },
        { std::string(1001, 'a'), "text" }, { "title", "del\x7f" } };
    for (const auto& [title, text] : bad)
        EXPECT_TRUE(DesktopNotifications::NotifyCommand(Reminder(title, text), nullptr).empty()) << title << " / " << text;

    Session session;
    engine::Debug::SetEcho(false);
    engine::Debug::ClearCapture();
    DesktopNotifications desktop(session.Game());
    desktop.SendNotification(Reminder("title", "bell\a"), "1", 1);
    desktop.Settle();
    EXPECT_TRUE(WarnedOf("Notifications: notification 1 has a title or text the desktop cannot show"));
    EXPECT_EQ(desktop.CheckStatus(1), NotificationService::Status::Scheduled);
    const auto lines = session.Commands();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], Stop(DesktopNotifications::TimerName(session.Game(), 1)));
}

// A manager that refuses is named in a warning with what it said, not taken as done;
// a timer that is not there to stop (status 5) is no failure.
TEST(DesktopReminder, ARefusedHandOffIsAWarning)
{
    Session session;
    engine::Debug::SetEcho(false);
    for (auto [program, status, warned] : { std::tuple { "systemctl", 5, false }, { "systemctl", 1, true }, { "systemd-run", 1, true } }) {
        engine::Debug::ClearCapture();
        session.ExitWith("systemctl", 0);
        session.ExitWith(program, status);
        {
            DesktopNotifications desktop(session.Game());
            desktop.SendNotification(Reminder("title", "text"), "1", 1);
        }
        const std::string name = DesktopNotifications::TimerName(session.Game(), 1);
        const std::string said = std::string(program) == "systemctl" ? "systemctl --user stop " + name : "systemd-run --user " + name;
        EXPECT_EQ(WarnedOf("Notifications: the desktop's timer was not changed: " + said + ": exit status 1 (Failed to start transient timer unit: Access denied)"), warned)
            << program << " " << status;
        EXPECT_EQ(WarnedOf("Notifications: the desktop's timer was not changed"), warned) << program << " " << status;
    }
}

// Started by a parent that ignores SIGCHLD, the game cannot learn how a command ended:
// that is said, not taken for a timer set.
TEST(DesktopReminder, AHandOffWhoseEndIsNotKnownIsAWarning)
{
    Session session;
    engine::Debug::SetEcho(false);
    engine::Debug::ClearCapture();
    struct sigaction ignore {
    }, before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGCHLD, &ignore, &before);
    {
        DesktopNotifications desktop(session.Game());
        desktop.SendNotification(Reminder("title", "text"), "1", 1);
    }
    ::sigaction(SIGCHLD, &before, nullptr);
    EXPECT_TRUE(WarnedOf("Notifications: the desktop's timer was not changed: systemctl --user stop "
        + DesktopNotifications::TimerName(session.Game(), 1) + ": its end could not be waited for"));
    EXPECT_FALSE(engine::Debug::Contains("Notifications: the desktop shows it by the timer "
        + DesktopNotifications::TimerName(session.Game(), 1)));
}

// One timer per player and notification: the same folder however it is written, another
// folder another timer; every name is one the manager takes as a plain unit name.
TEST(DesktopReminder, TimerNamesAreSafeAndOnePerDataFolder)
{
    const auto folder = fs::temp_directory_path() / ("munch-names-" + std::to_string(::getpid()));
    fs::create_directories(folder / "a");
    const auto a = DesktopNotifications::TimerName((folder / "a").string(), 1);
    EXPECT_EQ(DesktopNotifications::TimerName((folder / "a/").string(), 1), a);
    EXPECT_EQ(DesktopNotifications::TimerName((folder / "a/../a").string(), 1), a);
    EXPECT_NE(DesktopNotifications::TimerName((folder / "b").string(), 1), a);
    EXPECT_NE(DesktopNotifications::TimerName((folder / "a").string(), 2), a);
    for (int id : { 1, 0, -1, 2147483647 })
        EXPECT_TRUE(engine::UserTimers::SafeName(DesktopNotifications::TimerName("/x y/$(id)/;", id))) << id;
    for (const char* name : { "", "-x", "a b", "a;b", "../a", "a.timer", "a\nb", "a$b" })
        EXPECT_FALSE(engine::UserTimers::SafeName(name)) << name;
    fs::remove_all(folder);
}

// What is missing for the reminder to reach the desktop, as the log says it.
TEST(DesktopReminder, TheMissingPieceIsNamed)
{
    Session session;
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(DesktopNotifications::Missing(), "");
    {
        Setting path("PATH", "/nowhere");
        EXPECT_EQ(DesktopNotifications::Missing(), "systemd-run is not installed");
    }
    {
        Setting elsewhere("XDG_RUNTIME_DIR", runtime + "/systemd");
        EXPECT_EQ(DesktopNotifications::Missing(),
            "no user service manager (systemd --user) runs for this session (no " + runtime + "/systemd/systemd/private)");
    }
    {
        Setting none("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(DesktopNotifications::Missing(), "XDG_RUNTIME_DIR is not set, so there is no user service manager to keep a timer");
    }
    Setting noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EXPECT_EQ(DesktopNotifications::Missing(), "no session bus (DBUS_SESSION_BUS_ADDRESS is not set) to reach the desktop's notification server");
}

// Without a manager the game plays on with the file, and says so once however often the
// scene is built again (after every Wish).
TEST(DesktopReminder, WithoutAManagerTheLogSaysSoOnceAndTheFileKeepsTheReminder)
{
    Session session;
    Setting none("XDG_RUNTIME_DIR", std::nullopt);
    engine::Debug::SetEcho(false);
    engine::Debug::ClearCapture();
    for (int build = 0; build < 2; ++build) {
        DesktopNotifications desktop(session.Game());
        EXPECT_FALSE(desktop.Shown());
        desktop.SendNotification(Reminder("title", "text"), "1", 1);
        EXPECT_EQ(desktop.CheckStatus(1), NotificationService::Status::Scheduled);
    }
    const auto& lines = engine::Debug::Captured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line.text.starts_with("Notifications: XDG_RUNTIME_DIR is not set"); }), 1);
    EXPECT_TRUE(session.Commands().empty());
}
