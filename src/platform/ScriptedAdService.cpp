/*
 * Plays a rewarded video through listener callbacks: it opens at once and counts as showing until
 * Finish is called.
 */
#include "platform/ScriptedAdService.h"

void ScriptedAdService::ShowRewardedVideo()
{
    ++shows;
    showing = true;
    Open();
}

void ScriptedAdService::Open()
{
    if (listeners.opened)
        listeners.opened();
    if (listeners.started)
        listeners.started();
}

void ScriptedAdService::Finish(bool watchedToEnd)
{
    if (watchedToEnd) {
        if (listeners.rewarded)
            listeners.rewarded("DefaultRewardedVideo");
        if (listeners.ended)
            listeners.ended();
    }
    // Cleared before closed fires, so a listener may show the next video from there.
    showing = false;
    if (listeners.closed)
        listeners.closed();
}
