#pragma once

#include "platform/PushService.h"

// The desktop's push messaging: no messages ever come; a fresh registration token
// is handed to the token callback when it subscribes.
class DesktopPush : public PushService {
public:
    void Subscribe(TokenReceived tokenReceived, MessageReceived messageReceived) override;
};
