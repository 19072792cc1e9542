/*
 * Answers a subscription with a log line; neither callback is kept.
 */
#include "platform/DesktopPush.h"

#include "engine/Debug.h"

void DesktopPush::Subscribe(TokenReceived, MessageReceived)
{
    engine::Debug::Log(NoServiceLine);
}
