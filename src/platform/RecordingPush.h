/*
 * Holds the callbacks given to Subscribe and calls them when a test sends a token or message; a
 * second Subscribe replaces both.
 */
#pragma once

#include "platform/PushService.h"

#include <string>

// Push messaging of tests: the test sends the token and messages by hand.
class RecordingPush : public PushService {
public:
    void Subscribe(TokenReceived token, MessageReceived message) override
    {
        ++subscriptions;
        tokenReceived = std::move(token);
        messageReceived = std::move(message);
    }
    void SendToken(std::string_view token) const
    {
        // With no callback set the token is dropped, not kept for a later Subscribe.
        if (tokenReceived)
            tokenReceived(token);
    }
    void SendMessage(std::string_view sender) const
    {
        if (messageReceived)
            messageReceived(sender);
    }

    int subscriptions = 0;
    TokenReceived tokenReceived;
    MessageReceived messageReceived;
};
