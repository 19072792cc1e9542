#include "platform/DesktopPush.h"

#include <random>
#include <string>

void DesktopPush::Subscribe(TokenReceived tokenReceived, MessageReceived messageReceived)
{
    if (!tokenReceived)
        return;
    // A made-up token, so the callback path runs as on a phone; it is kept nowhere.
    std::random_device device;
    std::string token;
    constexpr const char* digits = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        token += digits[device() % 16];
    tokenReceived(token);
}
