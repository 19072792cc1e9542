/*
 * Switches the button's objects in opposite pairs, in use against selectable and usable against
 * greyed, while the affinity mark goes on its own.
 */
#include "economy/SquadButtonScript.h"

#include "engine/GameObject.h"
#include "engine/NullSafe.h"

using engine::NullSafe::SetActive;

void SquadButtonScript::ButtonInUse(bool inUse)
{
    SetActive(selectButton, !inUse);
    SetActive(inUseOutline, inUse);
}

void SquadButtonScript::ShowAffinity(bool hungriest)
{
    if (affinityMark)
        affinityMark->SetActive(hungriest);
}

void SquadButtonScript::SetActiveButton(bool active)
{
    SetActive(useButton, active);
    SetActive(notActiveButton, !active);
}
