#include "services/LocalNotificationsScript.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"

LocalNotificationsScript* LocalNotificationsScript::Instance = nullptr;

LocalNotificationsScript::LocalNotificationsScript(std::unique_ptr<NotificationService> notificationService)
    : m_service(std::move(notificationService))
{
}

LocalNotificationsScript::~LocalNotificationsScript()
{
    if (Instance == this)
        Instance = nullptr;
}

void LocalNotificationsScript::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void LocalNotificationsScript::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void LocalNotificationsScript::Start()
{
    m_service->RegisterChannel({ "1", "Main Channel", "Offline Earnings Notifications", 3 });
    CancelReminder();
}

// On a desktop every look at another window is a pause that sets the reminder; the
// player who comes back is playing again, and "My bag is FULL!" hours later, in the
// middle of play, would be wrong. The next pause sets it afresh.
void LocalNotificationsScript::OnApplicationPause(bool paused)
{
    if (!paused)
        CancelReminder();
}

void LocalNotificationsScript::CancelReminder()
{
    if (m_service->CheckStatus(ReminderId) != NotificationService::Status::Unknown)
        m_service->Cancel(ReminderId);
}

// Levels outside 2 to 6, level 1 among them, get 4 hours.
int LocalNotificationsScript::HoursForRockyLevel(int level)
{
    switch (level) {
    case 2: return 6;
    case 3: return 8;
    case 4: return 12;
    case 5: return 16;
    case 6: return 24;
    default: return 4;
    }
}

void LocalNotificationsScript::SheduleNotification(int hours)
{
    NotificationService::Notification reminder;
    reminder.title = "My bag is FULL!";
    reminder.text = "Collect your coins NOW to keep receiving them.";
    reminder.largeIcon = "large_icon";
    reminder.fireTime = engine::Clock::Now();
    reminder.fireTime.ticks += static_cast<std::int64_t>(hours) * 60 * 60 * engine::DateTime::TicksPerSecond;
    m_service->SendNotification(reminder, "1", ReminderId);
}
