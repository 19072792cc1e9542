#pragma once

#include "engine/Component.h"
#include "ui/GameOptions.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Slider;
class Toggle;
} // namespace engine

// The settings' own options (GameOptions): read when the game scene is made, applied
// to the HUD's numbers, the volumes and the effects, and written at once when a control
// of the settings changes one, so a restart or a Wish finds them as they were left.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: AudioManager, UIManager.
class OptionsScript : public engine::Behaviour {
public:
    static OptionsScript* Instance;

    explicit OptionsScript(std::string dataFolder)
        : m_folder(std::move(dataFolder)) { }

    // Scene references: the controls that show the options.
    std::array<engine::GameObject*, 3> notationSelected {}; // by Notation
    engine::Slider* musicSlider = nullptr;
    engine::Slider* soundSlider = nullptr;
    engine::Toggle* reducedMotionToggle = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const GameOptions& Options() const { return m_options; }
    void SetNotation(Notation notation);
    void SetMusicVolume(int volume);
    void SetSoundVolume(int volume);
    void SetReducedMotion(bool reduced);

private:
    void ApplyEffects();
    void ApplyVolumes();
    void ShowControls();
    void Save();

    std::string m_folder;
    GameOptions m_options;
};
