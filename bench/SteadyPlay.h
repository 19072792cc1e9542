#pragma once

// What the frame benchmarks share: a RAM-backed data folder, and the sorting of
// frames into steady play, a pool's growth and a Mega Meal's own moments, so that
// "steady play allocates nothing" can be checked apart from what grows by design.

#include "AllocationCounter.h"
#include "core/EnemyScript.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "engine/GameObject.h"
#include "onboarding/StoryScript.h"
#include "ui/ObjectPooler.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace SteadyPlay {

// A RAM-backed folder where the system offers one, so a frame is timed without the disk.
inline std::filesystem::path DataFolder(const char* name)
{
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / (std::string(name) + "-" + std::to_string(::getpid()));
}

// Play between two Mega Meals: playing, no Mega Meal on the table, no panel or story.
inline bool InSteadyPlay()
{
    auto* player = PlayerScript::Instance;
    auto* enemy = EnemyScript::Instance;
    auto* panels = PanelsScript::Instance;
    const bool panelOpen = panels
        && ((panels->megaMealPanel && panels->megaMealPanel->ActiveSelf())
            || (panels->enteringMegaMealPanel && panels->enteringMegaMealPanel->ActiveSelf()));
    const bool story = StoryScript::Instance && StoryScript::Instance->Showing();
    return player && enemy && player->Playing() && !enemy->IsBoos() && !panelOpen && !story;
}

// Every display object the pools have made so far.
inline int PooledObjects()
{
    int made = 0;
    if (auto* pooler = ObjectPooler::Instance)
        for (const auto& pool : pooler->pools)
            made += pool.size;
    return made;
}

// Runs one frame and files its allocations under steady play, pool growth or the rest.
struct Tally {
    long long steadyFrames = 0, steadyAllocations = 0;
    long long growthFrames = 0, growthAllocations = 0;
    long long otherFrames = 0, otherAllocations = 0;

    template <class Frame>
    void Run(Frame&& frame)
    {
        const bool steadyBefore = InSteadyPlay();
        const int pooledBefore = PooledObjects();
        const long long before = AllocationCounter::Now();
        frame();
        const long long made = AllocationCounter::Now() - before;
        if (!steadyBefore || !InSteadyPlay()) {
            ++otherFrames;
            otherAllocations += made;
        } else if (PooledObjects() != pooledBefore) {
            // A pool made an object for a new busiest moment: pools start empty and grow.
            ++growthFrames;
            growthAllocations += made;
        } else {
            ++steadyFrames;
            steadyAllocations += made;
        }
    }
};

} // namespace SteadyPlay
