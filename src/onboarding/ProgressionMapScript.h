#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Vector2.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
} // namespace engine

class JourneyImageScript;

// The progression map: one tile per location, the badge on the current one, the
// scroll that keeps it in view, and the rewind after a Wish that walks the badge
// back to the first location and fades to black.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches no other controller.
class ProgressionMapScript : public engine::Behaviour {
public:
    static ProgressionMapScript* Instance;

    std::vector<JourneyImageScript*> journeyScripts; // entry i is zone i + 1
    engine::GameObject* badgeTrans = nullptr;
    engine::GameObject* contentTrans = nullptr;
    engine::GameObject* coveringButton = nullptr;
    engine::Image* fadingImage = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Lays out the whole map; the panels controller calls it each time the map is shown.
    void SetStatesOfJourneyImages(int currentZone, int fahrestZone);
    void AfterTrainedPet(int zone);

    // Where the content sits so that zone z is in view.
    static engine::Vector2 ContentPosition(int zone);

private:
    engine::Task ScrollMapToTheEnd(int zoneNumb);
    void MoveBadgeTo(int zone);
};
