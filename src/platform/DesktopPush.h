#pragma once

#include "platform/PushService.h"

// The desktop has no push messaging service: subscribing says so in the log once and
// hands out no registration token (none exists, and a made-up one would pretend one did).
class DesktopPush : public PushService {
public:
    static constexpr const char* NoServiceLine = "Push messaging: no push service on this platform, so no registration token";

    void Subscribe(TokenReceived tokenReceived, MessageReceived messageReceived) override;
};
