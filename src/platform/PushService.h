#pragma once

#include <functional>
#include <string_view>

// Push messaging: the registration token and incoming messages (by sender).
class PushService {
public:
    using TokenReceived = std::function<void(std::string_view token)>;
    using MessageReceived = std::function<void(std::string_view sender)>;
    virtual ~PushService() = default;
    virtual void Subscribe(TokenReceived tokenReceived, MessageReceived messageReceived) = 0;
};
