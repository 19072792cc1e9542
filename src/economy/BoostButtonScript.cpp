#include "economy/BoostButtonScript.h"

#include "core/PanelsScript.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

#include <cmath>

void BoostButtonScript::Start()
{
    // The running look names the boost the way the button does.
    if (boostName && boostNameActive)
        boostNameActive->SetText(boostName->text());
}

void BoostButtonScript::UpdateButton(bool active)
{
    if (btn)
        btn->gameObject().SetActive(active);
    if (remainingNumberText)
        remainingNumberText->gameObject().SetActive(!active);
    if (inUseOutline)
        inUseOutline->SetActive(!active);
}

void BoostButtonScript::UpdateRemainingText(float time)
{
    if (!remainingNumberText)
        return;
    const int minutes = static_cast<int>(std::floor(time / 60));
    const int seconds = static_cast<int>(time) - 60 * minutes;
    // Called every frame while the boost runs; the words change once a second.
    const int shown = 60 * minutes + seconds;
    if (shown == m_shownSeconds)
        return;
    m_shownSeconds = shown;
    remainingNumberText->SetText(PanelsScript::CountdownText(minutes, seconds));
}
