#pragma once

namespace engine {
class GameObject;
}
class OptionsScript;

// The settings panel's options beyond the record's switches: a volume slider beside
// the sound and music switches, reduced motion, the number notation, and the keys
// the game answers to.
namespace OptionsScene {

struct Rows {
    float sound, music, motion, notation, keys; // the y of each row on the card
};

void Build(engine::GameObject& card, OptionsScript& options, const Rows& rows);

} // namespace OptionsScene
