/*
 * Holds the player's options in memory and passes them on to the HUD, the audio and the particle
 * effects. Awake reads them from the data folder and applies notation and effects; Start follows
 * with the volumes and the settings' controls. Each setter changes one option, applies it and
 * writes the options to disk.
 */
#include "ui/OptionsScript.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

#include <algorithm>

OptionsScript* OptionsScript::Instance = nullptr;

namespace {

// Reduced motion keeps a bit in four of every burst: enough to see that something happened.
constexpr float ReducedBursts = 0.25f;

} // namespace

void OptionsScript::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    m_options = GameOptions::Read(m_folder);
    // Before any amount is written: the HUD's first numbers read as chosen.
    if (auto* ui = UIManager::Instance)
        ui->notation = m_options.notation;
    ApplyEffects();
}

void OptionsScript::Start()
{
    ApplyVolumes();
    ShowControls();
}

void OptionsScript::OnDestroy()
{
    // Only the registered instance clears the pointer; a duplicate removed in Awake leaves it
    // alone.
    if (Instance == this)
        Instance = nullptr;
}

void OptionsScript::SetNotation(Notation notation)
{
    m_options.notation = notation;
    if (auto* ui = UIManager::Instance)
        ui->SetNotation(notation);
    // The marks of the chosen notation are separate objects, so they have to be switched here.
    ShowControls();
    Save();
}

void OptionsScript::SetMusicVolume(int volume)
{
    // Clamped before it is stored, so neither the audio nor the file gets a volume outside 0 to
    // MaxVolume: -5 becomes 0.
    m_options.musicVolume = std::clamp(volume, 0, GameOptions::MaxVolume);
    ApplyVolumes();
    Save();
}

void OptionsScript::SetSoundVolume(int volume)
{
    m_options.soundVolume = std::clamp(volume, 0, GameOptions::MaxVolume);
    ApplyVolumes();
    Save();
}

void OptionsScript::SetReducedMotion(bool reduced)
{
    m_options.reducedMotion = reduced;
    ApplyEffects();
    Save();
}

void OptionsScript::ApplyEffects()
{
    // The scale is static, shared by the particle systems rather than set on one; turning the
    // option off puts it back to 1.
    engine::ParticleSystem::burstScale = m_options.reducedMotion ? ReducedBursts : 1.0f;
    if (auto* ui = UIManager::Instance)
        ui->SetReducedMotion(m_options.reducedMotion);
}

void OptionsScript::ApplyVolumes()
{
    // Whole steps become a share from 0 to 1. The cast comes before the division, since dividing
    // two integers would drop the fraction.
    if (auto* audio = AudioManager::Instance)
        audio->SetVolumes(static_cast<float>(m_options.musicVolume) / GameOptions::MaxVolume,
            static_cast<float>(m_options.soundVolume) / GameOptions::MaxVolume);
}

void OptionsScript::ShowControls()
{
    for (std::size_t n = 0; n < notationSelected.size(); ++n)
        if (notationSelected[n])
            notationSelected[n]->SetActive(n == static_cast<std::size_t>(m_options.notation));
    if (musicSlider)
        musicSlider->value = static_cast<float>(m_options.musicVolume);
    if (soundSlider)
        soundSlider->value = static_cast<float>(m_options.soundVolume);
    // Set without notifying, so showing the stored value does not count as a tap on the toggle.
    if (reducedMotionToggle)
        reducedMotionToggle->SetIsOnWithoutNotify(m_options.reducedMotion);
}

void OptionsScript::Save()
{
    std::string error;
    // A failed write is only logged; the new option stays in force for this run.
    if (!m_options.Write(m_folder, error))
        engine::Debug::LogWarning("The options were not saved: " + error);
}
