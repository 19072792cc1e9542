/*
 * Puts one map tile into a given stage by switching its picture, tint and child objects, skipping
 * any that are not set.
 */
#include "onboarding/JourneyImageScript.h"

#include "engine/GameObject.h"
#include "engine/Image.h"

void JourneyImageScript::SetStage(int stageNumb)
{
    // An out-of-range stage leaves the tile and m_stage as they were.
    if (stageNumb < 0 || stageNumb > 3)
        return;
    m_stage = stageNumb;
    const auto look = static_cast<std::size_t>(stageNumb == 3 ? 2 : stageNumb);
    if (locationImage) {
        locationImage->emoji = sprites[look];
        locationImage->color = tints[look];
    }
    if (doneImage)
        doneImage->SetActive(stageNumb == 3);
    if (eatMoreText)
        eatMoreText->SetActive(stageNumb == 0);
    if (nameTrans)
        nameTrans->Rect().anchoredPosition = { 0, stageNumb == 0 ? 0.0f : 140.0f };
}
