#include "platform/BuiltInAdService.h"

#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include <string>

namespace {

// `center` is measured from the point of the parent that `anchor` picks out (0.5, 0.5
// its middle): the video covers the whole screen, whatever its shape.
engine::GameObject& Place(engine::GameObject& parent, std::string name, engine::Vector2 center, engine::Vector2 size,
    engine::Vector2 anchor = { 0.5f, 0.5f })
{
    auto& object = parent.AddChild(std::move(name));
    auto& rect = object.Rect();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = { 0.5f, 0.5f };
    rect.anchoredPosition = center;
    rect.sizeDelta = size;
    return object;
}

engine::Text& Caption(engine::GameObject& parent, std::string name, engine::Vector2 center, std::string_view text, float size,
    engine::Vector2 anchor = { 0.5f, 0.5f })
{
    auto& label = Place(parent, std::move(name), center, { 1000, size * 1.6f }, anchor).AddComponent<engine::Text>(text, size);
    label.color = { 255, 255, 255, 255 };
    label.bold = true;
    return label;
}

} // namespace

BuiltInAdService::BuiltInAdService(engine::GameObject& hostObject)
    : m_host(hostObject) { }

BuiltInAdService::~BuiltInAdService()
{
    m_loading.Stop();
    if (m_panel && engine::Engine::HasCurrent())
        engine::GameObject::Destroy(m_panel);
}

void BuiltInAdService::Init(std::string_view appKey)
{
    if (appKey.empty())
        engine::Debug::LogWarning("Ads: no application key; the built-in video plays anyway");
    m_initialized = true;
    m_loading = m_host.StartSequence(Load());
}

void BuiltInAdService::ValidateIntegration() { engine::Debug::Log("Ads: built-in rewarded video ready for use"); }

engine::Task BuiltInAdService::Load()
{
    // Real time: a game paused by a panel still gets its video.
    co_await engine::WaitRealSeconds(LoadSeconds);
    m_available = true;
    if (listeners.availabilityChanged)
        listeners.availabilityChanged(true);
}

void BuiltInAdService::Send(const std::function<void()>& event) const
{
    if (event)
        event();
}

void BuiltInAdService::ShowRewardedVideo()
{
    if (!m_available || m_panel) {
        if (listeners.showFailed)
            listeners.showFailed("No rewarded video loaded");
        return;
    }
    m_available = false;
    if (listeners.availabilityChanged)
        listeners.availabilityChanged(false);

    // Its own root, added last and stretched over the canvas, so it covers the
    // whole game; its collider keeps taps on the video from biting the meal below.
    auto& root = engine::Engine::Current().AddRoot("RewardedVideo");
    auto& rect = root.Rect();
    rect.anchorMin = { 0, 0 };
    rect.anchorMax = { 1, 1 };
    rect.sizeDelta = { 0, 0 };
    root.DontDestroyOnLoad();
    root.AddComponent<engine::Image>(engine::Color { 20, 20, 35, 255 }, 0);
    root.AddComponent<engine::BoxCollider>();
    Caption(root, "Title", { 0, 340 }, "Rewarded video", 72);
    Place(root, "Picture", { 0, 40 }, { 360, 360 }).AddComponent<engine::Image>(std::string("🎬")).raycastTarget = false;
    m_countdownText = &Caption(root, "Countdown", { 0, -260 }, "", 56);
    // Always there, in the top right corner: leaving before the end is the player's
    // choice, and pays nothing.
    auto& close = Place(root, "CloseButton", { -180, -120 }, { 260, 110 }, { 1, 1 });
    close.AddComponent<engine::Image>(engine::Color { 255, 255, 255, 60 }, 55);
    close.AddComponent<engine::Button>([this] { Close(); });
    m_closeLabel = &Caption(close, "Label", { 0, 0 }, "Skip", 40);
    m_closeLabel->gameObject().Rect().sizeDelta = { 240, 64 };
    m_panel = &root;

    Send(listeners.opened);
    Send(listeners.started);
    root.StartSequence(Countdown());
}

engine::Task BuiltInAdService::Countdown()
{
    for (int left = VideoSeconds; left > 0; --left) {
        m_countdownText->SetText("Reward in " + std::to_string(left));
        // The game's clock stands still while a video plays.
        co_await engine::WaitRealSeconds(1);
    }
    m_countdownText->SetText("Reward earned! Close to collect.");
    m_closeLabel->SetText("Close");
    if (listeners.rewarded)
        listeners.rewarded("DefaultRewardedVideo");
    Send(listeners.ended);
}

void BuiltInAdService::Close()
{
    if (!m_panel)
        return;
    // The countdown must not reach its reward after an early close in this frame.
    m_panel->StopAllSequences();
    engine::GameObject::Destroy(m_panel);
    m_panel = nullptr;
    m_countdownText = nullptr;
    m_closeLabel = nullptr;
    Send(listeners.closed);
    if (m_initialized)
        m_loading = m_host.StartSequence(Load());
}
