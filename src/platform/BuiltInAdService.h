#pragma once

#include "engine/Sequence.h"
#include "platform/AdService.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

// The desktop's ad service: a built-in rewarded "video", a full-screen panel that
// counts down and can be closed at any time (skipped, before the end). A video is ready a short while after
// start and after each close. Watched to the end it sends opened, started,
// rewarded, ended and, when closed, closed; closed early, only opened, started
// and closed, so nothing is granted.
class BuiltInAdService : public AdService {
public:
    static constexpr float LoadSeconds = 1.5f;
    static constexpr int VideoSeconds = 5;

    // `host` carries the loading sequence; it should survive scene loads.
    explicit BuiltInAdService(engine::GameObject& host);
    ~BuiltInAdService() override;

    void SetConsent(bool consent) override { }
    void SetMetaData(std::string_view key, std::string_view value) override { }
    void Init(std::string_view appKey) override;
    void ValidateIntegration() override;
    bool IsRewardedVideoAvailable() const override { return m_available; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override { }
    bool NeedsNetwork() const override { return false; }

    // The close button of the panel.
    void Close();
    bool Showing() const { return m_panel != nullptr; }

private:
    engine::Task Load();
    engine::Task Countdown();
    void Send(const std::function<void()>& event) const;

    engine::GameObject& m_host;
    engine::GameObject* m_panel = nullptr;
    engine::Text* m_countdownText = nullptr;
    engine::Text* m_closeLabel = nullptr;
    engine::SequenceHandle m_loading;
    bool m_available = false;
    bool m_initialized = false;
};
