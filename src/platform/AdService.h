#pragma once

#include <functional>
#include <string>
#include <string_view>

// The ad mediation service as AdManager sees it. Events reach the listeners on
// the game's main thread, in the order the service sends them.
class AdService {
public:
    struct Listeners {
        std::function<void()> opened;
        std::function<void()> started;
        std::function<void()> closed;
        std::function<void(std::string_view placement)> rewarded;
        std::function<void(bool available)> availabilityChanged;
        std::function<void(std::string_view error)> showFailed;
        std::function<void()> ended;
    };

    virtual ~AdService() = default;

    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(std::string_view key, std::string_view value) = 0;
    virtual void Init(std::string_view appKey) = 0; // with the rewarded-video ad unit
    virtual void ValidateIntegration() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    // Whether a video has to come over the network; one that plays from the game
    // itself is offered whatever the connection.
    virtual bool NeedsNetwork() const { return true; }

    void SetListeners(Listeners l) { listeners = std::move(l); }

protected:
    Listeners listeners;
};
