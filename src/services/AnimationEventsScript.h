#pragma once

#include "engine/Component.h"

// The receiver of the callbacks that the scene's animations fire at given
// frames; each forwards to the controller that does the work.
class AnimationEventsScript : public engine::Behaviour {
public:
    void ShowBoss();
    void CollectPopUpPet();
    void CollectPopUpPetCoinSound();
    void ChangeFavoritePetImage();
    void ChangeFavoriteBestieImage();
    void PetSound();
    void FavoritePetSound();
    void RouleteSound();
    void TrainedPetRevealed();
    void AfterMegaMealFail();
    void MegaMealPopUp();
    void HitSound2();
    void ChangeToTrainedPet();
    void ReturnBigBiteToPool();
    void AlienRewardRevealed();
    void GiftAriving();
    void BeforeWish();
};
