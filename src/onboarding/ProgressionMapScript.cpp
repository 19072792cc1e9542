/*
 * Sets every tile, the badge and the scroll from the current zone, and plays the rewind to zone 1.
 * The rewind is a sequence that changes the same tiles, badge and content step by step, starting
 * from the scroll position of the given zone and ending in a fade. Zones count from 1 and tiles
 * from 0, and missing tiles are skipped.
 */
#include "onboarding/ProgressionMapScript.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "onboarding/JourneyImageScript.h"

ProgressionMapScript* ProgressionMapScript::Instance = nullptr;

namespace {

constexpr float BadgeBelowTile = 226;
constexpr float TileStep = 400;

// Waits on one timeline of real time, so steps shorter than two frames keep their
// total: ten steps of 0.02 s take 0.2 s, not ten frames pairs.
auto RealTimeReaches(double at)
{
    return engine::WaitUntil([at] { return engine::Time::unscaledTimeAsDouble() + 1e-6 >= at; });
}

} // namespace

void ProgressionMapScript::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void ProgressionMapScript::OnDestroy()
{
    // A duplicate destroyed by Awake must not clear the pointer to the instance that stays.
    if (Instance == this)
        Instance = nullptr;
}

engine::Vector2 ProgressionMapScript::ContentPosition(int zone)
{
    if (zone < 4)
        return { 0, 0 };
    // Each zone from 4 on adds one tile step: zone 4 gives 400, zone 5 gives 800 and zone 18 gives
    // 6000. Below and above that range the content rests at a fixed end.
    if (zone <= 18)
        return { 0, TileStep * static_cast<float>(zone) - 1200 };
    return { 0, 6180 };
}

void ProgressionMapScript::MoveBadgeTo(int zone)
{
    // Zone 0 wraps round to a huge index, so the bounds check below rejects it too.
    const auto index = static_cast<std::size_t>(zone - 1);
    if (!badgeTrans || index >= journeyScripts.size() || !journeyScripts[index])
        return;
    // The badge shares the tiles' parent, so the tile's place is its own.
    const auto tile = journeyScripts[index]->gameObject().Rect().anchoredPosition;
    badgeTrans->Rect().anchoredPosition = { tile.x, tile.y - BadgeBelowTile };
}

void ProgressionMapScript::SetStatesOfJourneyImages(int currentZone, int fahrestZone)
{
    for (std::size_t i = 0; i < journeyScripts.size(); ++i) {
        auto* tile = journeyScripts[i];
        if (!tile)
            continue;
        const int z = static_cast<int>(i) + 1;
        if (z < currentZone) {
            tile->SetStage(3);
        } else if (z == currentZone) {
            tile->SetStage(2);
            MoveBadgeTo(z);
        } else {
            // With current zone 3 and farthest zone 5, tiles 4 and 5 get stage 1 and tile 6 gets
            // stage 0.
            tile->SetStage(fahrestZone >= z ? 1 : 0);
        }
    }
    if (contentTrans)
        contentTrans->Rect().anchoredPosition = ContentPosition(currentZone);
}

void ProgressionMapScript::AfterTrainedPet(int zone) { gameObject().StartSequence(ScrollMapToTheEnd(zone)); }

engine::Task ProgressionMapScript::ScrollMapToTheEnd(int zoneNumb)
{
    if (coveringButton)
        coveringButton->SetActive(true);
    int z = zoneNumb;
    if (contentTrans)
        contentTrans->Rect().anchoredPosition = ContentPosition(z);
    // Each wait adds to this one deadline instead of starting from the current time, so a late
    // frame does not lengthen the rewind.
    double at = engine::Time::unscaledTimeAsDouble() + 0.5;
    co_await RealTimeReaches(at);

    auto tile = [this](int zone) -> JourneyImageScript* {
        const auto index = static_cast<std::size_t>(zone - 1);
        return index < journeyScripts.size() ? journeyScripts[index] : nullptr;
    };
    while (z > 1) {
        if (auto* here = tile(z))
            here->SetStage(1);
        if (auto* previous = tile(z - 1))
            previous->SetStage(2);
        MoveBadgeTo(z - 1);
        // Ten moves of 40 make one tile step of 400. From zone 18 the content starts at 6000, and
        // the fifteen steps for z from 18 down to 4 bring it to 0.
        if (z >= 4 && z <= 19) {
            for (int step = 0; step < 10; ++step) {
                if (contentTrans)
                    contentTrans->Rect().anchoredPosition.y -= 40;
                at += 0.02;
                co_await RealTimeReaches(at);
            }
        } else {
            // The content stays still here, but the step lasts 0.2 s like a scrolling one, so the
            // badge keeps an even pace.
            at += 0.2;
            co_await RealTimeReaches(at);
        }
        z -= 1;
    }

    // Alpha runs from 0 to 255 over 51 steps, the added 0.5 rounding it: c = 25 gives 127.5,
    // stored as 128. The image is left black at the end.
    for (int c = 0; c <= 50; ++c) {
        if (fadingImage) {
            const float t = 2.0f * static_cast<float>(c) / 100.0f;
            fadingImage->gameObject().SetActive(true);
            fadingImage->color = { 0, 0, 0, static_cast<std::uint8_t>(t * 255.0f + 0.5f) };
        }
        at += 0.02;
        co_await RealTimeReaches(at);
    }
}
