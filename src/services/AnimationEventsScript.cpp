/*
 * Turns animation events into calls on the game's controllers: the enemy, the game flow, the UI,
 * the effect pool and the audio. The script keeps no state of its own; a handler looks up its
 * target when the event fires and checks it before use. Plain sound cues go through two local
 * helpers. A handler with two targets checks them separately, so a missing one does not stop the
 * other's step.
 */
#include "services/AnimationEventsScript.h"

#include "core/EnemyScript.h"
#include "core/GameManager.h"
#include "core/rules/MealFormulas.h"
#include "core/PanelsScript.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Required.h"
#include "services/AudioManager.h"
#include "ui/ObjectPooler.h"
#include "ui/UIManager.h"

namespace {

AudioManager* Audio()
{
    if (!AudioManager::Instance)
        engine::Debug::LogWarning("AnimationEventsScript audioManager is null");
    return AudioManager::Instance;
}

// Takes a pointer to member instead of a string, so the clip is read only after the null check and
// a handler can name it without having an AudioManager.
void Sound(std::string AudioManager::*clip)
{
    if (auto* audio = Audio())
        audio->PlaySound(audio->*clip);
}

} // namespace

void AnimationEventsScript::ShowBoss()
{
    if (auto* enemy = engine::Required(EnemyScript::Instance))
        enemy->ShowBoss();
}

void AnimationEventsScript::CollectPopUpPet()
{
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->DeployDiamonds(10, 1);
}

void AnimationEventsScript::CollectPopUpPetCoinSound() { Sound(&AudioManager::popUpPetCollectCoinSound); }

void AnimationEventsScript::ChangeFavoritePetImage()
{
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->ChangeFavoritePetImage();
}

void AnimationEventsScript::ChangeFavoriteBestieImage()
{
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->ChangeFavoriteBestieImage();
}

void AnimationEventsScript::PetSound()
{
    if (auto* audio = Audio())
        audio->PetSounds();
}

void AnimationEventsScript::FavoritePetSound() { PetSound(); }
void AnimationEventsScript::RouleteSound() { Sound(&AudioManager::rouleteClick); }
void AnimationEventsScript::TrainedPetRevealed() { Sound(&AudioManager::revealingTrainedPet); }

void AnimationEventsScript::AfterMegaMealFail()
{
    // The meal decides between the tutorial and play, closes the panel and serves again.
    if (auto* enemy = engine::Required(EnemyScript::Instance))
        enemy->AfterMegaMealFail();
    if (auto* audio = Audio()) {
        // The fade-in climbs from silence and so pairs with the fade-out in
        // AudioManager::MegaMealFail.
        audio->FadeInOutMusic(true);
        // This call is a toggle: with the music at pitch 1.3 since HitSound2, it goes back to 1.
        audio->ChangeToMegaMealMusic();
    }
}

void AnimationEventsScript::MegaMealPopUp() { Sound(&AudioManager::excitingPopUpAppearing); }

void AnimationEventsScript::HitSound2()
{
    if (auto* audio = Audio()) {
        audio->PlaySound(audio->megaMealNameHit);
        audio->PlaySound(audio->megaMealBossHit);
        // Flips the music from pitch 1 to 1.3. A second call during the same meal would flip it
        // back, so the event should fire once per meal.
        audio->ChangeToMegaMealMusic();
    }
}

void AnimationEventsScript::ChangeToTrainedPet()
{
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->TrainedPet(true);
}

// Passes on the object this component sits on, so the script has to be attached to the effect
// itself.
void AnimationEventsScript::ReturnBigBiteToPool()
{
    // The big-bite effect's own pool; without a pool the effect just hides.
    if (auto* pool = ObjectPooler::Instance)
        pool->ReturnToPool(3, &gameObject());
    else
        gameObject().SetActive(false);
}

void AnimationEventsScript::AlienRewardRevealed() { Sound(&AudioManager::giftRevealrd); }
void AnimationEventsScript::GiftAriving() { Sound(&AudioManager::giftArriwingBack); }

void AnimationEventsScript::BeforeWish()
{
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->DeployDiamonds(MealFormulas::MegaMealJewels, MealFormulas::MegaMealJewels); // the won Mega Meal's, in its Wish form
    if (auto* flow = engine::Required(GameManager::Instance))
        flow->AfterMegaMeal();
}
