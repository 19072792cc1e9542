#pragma once

#include "core/GameFixture.h"

#include "engine/AudioDevice.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "services/InsightManager.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingPush.h"

#include <algorithm>
#include <memory>
#include <string>

// The game screen with its analytics and sounds heard, a network that is there,
// and its objects found by their paths, for tests that tap what the player taps.
class HeardGame : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        engine::Platform::SetNetworkReachable(true);
    }
    void TearDown() override
    {
        engine::Platform::SetNetworkReachable(std::nullopt);
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }

    // A game, closed and opened again at `meal` (before the first Wish unless `wishes`).
    void PlayAt(int meal, int wishes = 0)
    {
        if (!scene)
            Start();
        record().mealNumb = meal;
        record().zoneNumber = (meal - 1) / 50 + 1;
        record().ascentionNumb = wishes;
        Restart();
        Listen();
    }
    void Listen()
    {
        InsightManager::Instance->SetServices(analytics, analytics, std::make_unique<RecordingPush>());
        InsightManager::Instance->instatiated = true;
        analytics->events.clear();
        engine::RecordingAudioDevice::Default().Clear();
    }

    // An object of the game screen, by its path under the screen's root.
    engine::GameObject& Find(const std::string& path)
    {
        auto* object = scene->engine().Find("GameScene/" + path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    void Tap(const std::string& path) { scene->Tap(Find(path)); }
    std::string TextOf(const std::string& path)
    {
        auto* text = Find(path).GetComponent<engine::Text>();
        return text ? text->text() : "(no text)";
    }

    int Events(const std::string& service, const std::string& name) const
    {
        return static_cast<int>(std::count_if(analytics->events.begin(), analytics->events.end(),
            [&](const auto& e) { return e.service == service && e.name == name; }));
    }
    static int Played(const std::string& clip) { return engine::RecordingAudioDevice::Default().PlayCount(clip); }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};
