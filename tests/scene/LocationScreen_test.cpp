/*
 * Moves the game through three locations by rewriting the record and restarting, then checks which
 * entry of each effect list is active and has particles.
 */
#include "scene/ScreenFixture.h"

#include "engine/ParticleSystem.h"

namespace {

class LocationScreen : public ScreenFixture { };

// Each location shows its own drifting motes, over the scene and over the table,
// and no other location's.
TEST_F(LocationScreen, OnlyTheLocationsOwnEffectsPlay)
{
    Start();
    for (int zone : { 1, 3, 20 }) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        // The first meal of the zone at fifty meals each, so both fields agree: zone 3 gives 101.
        record().mealNumb = (zone - 1) * 50 + 1;
        record().zoneNumber = zone;
        Restart();
        Seconds(3);
        for (auto* effects : { &ui()->zoneParticles, &ui()->tableZoneParticles }) {
            // Without this, a list too short to hold index zone - 1 would pass with no effect of
            // its own checked.
            ASSERT_EQ(effects->size(), ui()->art.skyColors.size());
            for (std::size_t k = 0; k < effects->size(); ++k) {
                auto* effect = (*effects)[k];
                const bool own = static_cast<int>(k) == zone - 1;
                EXPECT_EQ(effect->ActiveInHierarchy(), own) << effect->Name();
                if (own) {
                    EXPECT_GT(effect->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << effect->Name() << " is not playing";
                }
            }
        }
    }
}

} // namespace
