#include "core/TapOnScreen.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "support/TestScene.h"
#include "platform/FileNotifications.h"
#include "services/LocalNotificationsScript.h"
#include "platform/RecordingNotifications.h"
#include "ui/UpgradeListFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The common starting time; expected fire times are written as offsets from it in ticks.
constexpr engine::DateTime Noon { 639'000'000'000'000'000, engine::DateTime::Kind::Local };
constexpr std::int64_t Hour = 3600 * engine::DateTime::TicksPerSecond;

} // namespace

TEST(ReminderDelayTest, TheDelayGrowsWithRockysLevel)
{
    // Levels 1 to 6 have their own delays; 0 and 7 lie outside and fall back to the 4 hours of
    // level 1.
    const std::pair<int, int> table[] = { { 0, 4 }, { 1, 4 }, { 2, 6 }, { 3, 8 }, { 4, 12 }, { 5, 16 }, { 6, 24 }, { 7, 4 } };
    for (auto [level, hours] : table)
        EXPECT_EQ(LocalNotificationsScript::HoursForRockyLevel(level), hours) << "level " << level;
}

class NotificationsTest : public ::testing::Test {
protected:
    // The clock is shared by the whole program, so fixing it before each test also undoes an
    // earlier test's Advance.
    void SetUp() override { engine::Clock::Fix(Noon); }
    // Starts the controller with the reminder in the given state.
    LocalNotificationsScript& StartWith(NotificationService::Status status)
    {
        auto service = std::make_unique<RecordingNotifications>();
        // The script takes ownership of the service in the move below, so the plain pointer is
        // taken first. It is valid while the scene holds the script.
        recorded = service.get();
        // An id with no entry counts as Unknown, so that state is set up by writing nothing.
        if (status != NotificationService::Status::Unknown)
            recorded->statuses[1] = status;
        auto& script = scene.AddRoot("Notifications").AddComponent<LocalNotificationsScript>(std::move(service));
        // The script's start-up work, registering the channel and looking for an old reminder,
        // happens in this first frame.
        scene.Tick();
        return script;
    }

    engine::TestScene scene;
    RecordingNotifications* recorded = nullptr;
};

// One engine lives at a time, so each case starts its own, without the fixture's.
TEST(NotificationsStart, StartRegistersTheChannelAndCancelsAKnownReminder)
{
    engine::Clock::Fix(Noon);
    for (auto status : { NotificationService::Status::Scheduled, NotificationService::Status::Delivered }) {
        // Declared inside the loop, so its engine is gone before the next pass makes another.
        engine::TestScene fresh;
        auto service = std::make_unique<RecordingNotifications>();
        auto* r = service.get();
        r->statuses[1] = status;
        fresh.AddRoot("Notifications").AddComponent<LocalNotificationsScript>(std::move(service));
        fresh.Tick();
        ASSERT_EQ(r->channels.size(), 1u);
        EXPECT_EQ(r->channels[0].id, "1");
        EXPECT_EQ(r->channels[0].name, "Main Channel");
        EXPECT_EQ(r->channels[0].description, "Offline Earnings Notifications");
        EXPECT_EQ(r->channels[0].importance, 3);
        // A reminder already delivered is cancelled just as one still waiting is.
        EXPECT_EQ(r->cancelled, std::vector<int> { 1 });
    }
}

TEST_F(NotificationsTest, AnUnknownReminderIsLeftAlone)
{
    StartWith(NotificationService::Status::Unknown);
    EXPECT_TRUE(recorded->cancelled.empty());
}

TEST_F(NotificationsTest, TheReminderFiresAfterTheHoursAndALaterOneReplacesIt)
{
    auto& script = StartWith(NotificationService::Status::Unknown);
    script.SheduleNotification(4);
    // Moves the clock so the two reminders differ: the first was due at Noon + 4 h, the second is
    // due at Noon + 1 h + 8 h = Noon + 9 h.
    engine::Clock::Advance(Hour);
    script.SheduleNotification(8);
    // Both sends reached the service, but they share id 1, so one entry is left and it must be the
    // second.
    EXPECT_EQ(recorded->sends, 2);
    ASSERT_EQ(recorded->scheduled.size(), 1u);
    const auto& reminder = recorded->scheduled.at(1);
    EXPECT_EQ(reminder.title, "My bag is FULL!");
    EXPECT_EQ(reminder.text, "Collect your coins NOW to keep receiving them.");
    EXPECT_EQ(reminder.largeIcon, "large_icon");
    EXPECT_EQ(recorded->scheduledChannels.at(1), "1");
    EXPECT_EQ(reminder.fireTime.ticks, Noon.ticks + Hour + 8 * Hour);
}

TEST(FileNotificationsTest, KeepsTheReminderInTheDataFolderUntilCancelled)
{
    const auto folder = std::filesystem::temp_directory_path() / ("munch-notify-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Clock::Fix(Noon);
    FileNotifications file(folder.string());
    file.RegisterChannel({ "1", "Main Channel", "Offline Earnings Notifications", 3 });
    EXPECT_EQ(file.CheckStatus(1), NotificationService::Status::Unknown);
    file.SendNotification({ "My bag is FULL!", "text", "", "large_icon", { Noon.ticks + 4 * Hour, engine::DateTime::Kind::Local } }, "1", 1);

    // Another run of the program reads the same file.
    FileNotifications again(folder.string());
    EXPECT_EQ(again.CheckStatus(1), NotificationService::Status::Scheduled);
    engine::Clock::Advance(5 * Hour);
    EXPECT_EQ(again.CheckStatus(1), NotificationService::Status::Delivered);
    again.Cancel(1);
    EXPECT_EQ(file.CheckStatus(1), NotificationService::Status::Unknown);

    // A damaged file is replaced, with a warning, rather than stopping the game.
    {
        std::ofstream(folder / "notifications.json") << "{ not json";
    }
    EXPECT_EQ(file.CheckStatus(1), NotificationService::Status::Unknown);
    file.SendNotification({ "t", "x", "", "", Noon }, "1", 1);
    EXPECT_NE(file.CheckStatus(1), NotificationService::Status::Unknown);
    std::filesystem::remove_all(folder);
}

// The real game: a pause with a pet eating sets the reminder, and the player's return
// takes it away again, as the next start does; a window that only lost the focus for a
// moment must not say "My bag is FULL!" hours later, in the middle of play.
class ReminderInPlay : public UpgradeListFixture {
protected:
    NotificationService::Status Reminder() { return LocalNotificationsScript::Instance->Service().CheckStatus(LocalNotificationsScript::ReminderId); }
    void Send(engine::InputEvent::Type type)
    {
        scene->engine().QueueEvent({ .type = type });
        scene->Tick();
    }
};

TEST_F(ReminderInPlay, ThePlayersReturnTakesTheReminderAway)
{
    ASSERT_NE(LocalNotificationsScript::Instance, nullptr);
    player()->coins = 1000;
    player()->coinsDecimals = 0;
    ui()->UpdateCoins(1000, 0);                                               // as Koins landing on the counter show them to the rows
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &row(1)->btn->gameObject())); // the first pet bought
    scene->Tick();
    ASSERT_GT(player()->petsDPSTotal, 0);

    Send(engine::InputEvent::Type::Pause);
    EXPECT_EQ(Reminder(), NotificationService::Status::Scheduled) << "a pause with a pet eating sets no reminder";
    engine::Clock::Advance(Hour);
    Send(engine::InputEvent::Type::Resume);
    EXPECT_EQ(Reminder(), NotificationService::Status::Unknown) << "the reminder outlives the player's return";

    // Away again, it is set afresh from the moment of that pause.
    Send(engine::InputEvent::Type::Pause);
    EXPECT_EQ(Reminder(), NotificationService::Status::Scheduled);
    engine::Clock::Advance(5 * Hour);
    EXPECT_EQ(Reminder(), NotificationService::Status::Delivered);
}
