#pragma once

#include "engine/Component.h"
#include "platform/NotificationService.h"

#include <memory>

// Owns the notification channel and the offline reminder: "Rocky's bag is full".
// The player logic decides when to schedule it; the next start, or the player coming
// back to the game, removes it.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches no other controller.
class LocalNotificationsScript : public engine::Behaviour {
public:
    static LocalNotificationsScript* Instance;
    static constexpr int ReminderId = 1;

    explicit LocalNotificationsScript(std::unique_ptr<NotificationService> service);
    ~LocalNotificationsScript() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void SheduleNotification(int hours);
    // The reminder's delay for Rocky's level (record bestiesLevels[0]).
    static int HoursForRockyLevel(int level);

    NotificationService& Service() { return *m_service; }
    void SetService(std::unique_ptr<NotificationService> replacement) { m_service = std::move(replacement); }

private:
    void CancelReminder();

    std::unique_ptr<NotificationService> m_service;
};
