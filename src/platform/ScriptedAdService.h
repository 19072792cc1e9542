#pragma once

#include "platform/AdService.h"

#include <map>
#include <string>
#include <vector>

// The ad service of tests: availability is set by hand, a shown video waits
// until the test finishes it, watched to the end or closed early.
class ScriptedAdService : public AdService {
public:
    void SetConsent(bool consent) override { this->consent = consent; }
    void SetMetaData(std::string_view key, std::string_view value) override { metaData[std::string(key)] = std::string(value); }
    void Init(std::string_view key) override { appKey = std::string(key); }
    void ValidateIntegration() override { validated = true; }
    bool IsRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

    // Opened and started, then (when watched) rewarded and ended, then closed.
    void Open();
    void Finish(bool watchedToEnd);

    bool available = false;
    bool consent = false;
    bool validated = false;
    std::string appKey;
    std::map<std::string, std::string> metaData;
    std::vector<bool> pauses;
    int shows = 0;
    bool showing = false;
    bool hasListeners() const { return static_cast<bool>(listeners.closed); }
};
