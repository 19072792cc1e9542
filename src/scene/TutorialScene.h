#pragma once

namespace engine {
class GameObject;
}

// The lessons' overlay: a backdrop over the whole game, the step's line, a hand
// pointing at the control the line names and the overlay's own copy of that
// control, the one thing that takes a tap while a step is shown.
namespace TutorialScene {

// Call last, so the overlay lies over every screen, the closet included.
void Build(engine::GameObject& root, engine::GameObject& controllers);

} // namespace TutorialScene
