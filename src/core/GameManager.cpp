#include "core/GameManager.h"

#include "core/EnemyScript.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "economy/PetTable.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "onboarding/ProgressionMapScript.h"
#include "onboarding/StoryScript.h"
#include "onboarding/TutorialsScript.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/UIManager.h"
#include "core/save/RecordRepair.h"

#include <algorithm>

GameManager* GameManager::Instance = nullptr;

namespace {

constexpr int MealsPerLocation = 50;
constexpr int LastWishLocation = 20;
constexpr int PetsPerGroup = 5;
constexpr int LoadingScene = 0;
constexpr int GameScene = 1;

// Story numbers that the flow starts outside the location stories.
constexpr int IntroStory = 0;
constexpr int WishDueStory = 20;
constexpr int AfterWishStory = 21;
constexpr int WishDueAgainStory = 22;

bool WishPending(const PlayerData& record)
{
    return record.ascendAfterMM == record.mealNumb / MealsPerLocation && record.mealNumb % MealsPerLocation != 0;
}

} // namespace

void GameManager::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void GameManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void GameManager::Start() { gameObject().StartSequence(StartUp()); }

engine::Task GameManager::StartUp()
{
    // The loading screen normally gives the save owner its frame to read the record;
    // a game scene loaded on its own waits for it here.
    co_await SaveManager::WaitForLoad();

    uiManager = UIManager::Instance;
    saveManager = SaveManager::Instance;
    player = PlayerScript::Instance;
    enemy = EnemyScript::Instance;
    panels = PanelsScript::Instance;
    auto& record = saveManager->State();
    zone = record.zoneNumber;

    // 1. A Wish offered and not taken before the game was left.
    if (WishPending(record)) {
        player->Pause(true);
        uiManager->AscendOpen();
    }

    // 2. The privacy consent prompt.
    if (saveManager->runFirstTime) {
        uiManager->PersonalizeAd(true);
        co_await engine::WaitUntil([this] { return personalizeAdFinished; });
        if (auto* insight = InsightManager::Instance)
            insight->SetPushNotificationListeners();
    } else if (record.personalizeAdCycle <= 2
        && engine::Clock::Now().DaysSince(record.personalizeAdLastTimeShown) > 6) {
        uiManager->PersonalizeAd(true);
        co_await engine::WaitUntil([this] { return personalizeAdFinished; });
    }
    phase = 1;

    // 3. The intro story, or the Wish reward and the after-Wish story.
    auto* story = StoryScript::Instance;
    if (record.mealNumb != 1) {
        phase = 2;
    } else if (record.ascentionNumb == 0) {
        story->StartStory(IntroStory);
    } else if (record.ascendReward) {
        uiManager->UpdateJewls(record.jewls, record.jewls, false);
        player->AddJewls(25);
        float koins = static_cast<float>(record.ascentionNumb) * 100;
        int koinsDecimals = 0;
        while (koins > 1000) {
            koins /= 1000;
            koinsDecimals += 1;
        }
        uiManager->DeployCoins(koins, koinsDecimals, false, true);
        record.ascendReward = false;
        co_await engine::WaitRealSeconds(3);
        story->StartStory(AfterWishStory);
    } else {
        phase = 2;
    }

    // 4.
    co_await engine::WaitWhile([this] { return phase == 1; });

    // 5. The player's start values.
    player->SetStartValues();

    // 6. After a Wish: where the next Wish waits.
    if (record.ascentionNumb > 0 && record.mealNumb == 1) {
        uiManager->GoToLocationPanel(true);
        co_await engine::WaitSeconds(6);
        uiManager->GoToLocationPanel(false);
    }

    // 7. The meal and the HUD.
    enemy->SetStartValues();
    uiManager->SetOnStart();

    // 8. Asking for a rating.
    RateUs();

    // 9.
    co_await engine::WaitWhile([this] { return phase == 2; });

    // 10. What the pets ate while the game was closed.
    player->OfflineEarnings();

    // 11.
    co_await engine::WaitWhile([this] { return phase == 3; });
    phase = 5;

    // 12.
    saveManager->SaveGame(false);
    // A pending Wish keeps the game paused behind its panel, and a lesson shown on the
    // way (the first meal after the first Wish has one) behind its overlay.
    auto* lessons = TutorialsScript::Instance;
    if (!WishPending(record) && !(lessons && lessons->ShownStep() != 0))
        player->Pause(false);
    if (lessons && record.mealNumb == 1 && record.ascentionNumb == 0)
        lessons->StartTutorial(1);
    m_startUpFinished = true;
}

void GameManager::RateUs()
{
    auto& record = saveManager->State();
    if (record.rateUsNow) {
        phase = 3;
        return;
    }
    record.retention = RecordRepair::Raised(record.retention, 1, RecordRepair::CountCeiling);
    const auto now = engine::Clock::Now();
    const auto days = now.DaysSince(record.lastTimeRateUs);
    if (!record.rateUsSkipped && (days > 2 || record.retention >= 6)) {
        panels->RateUs(true);
        record.lastTimeRateUs = now;
        record.rateUsSkipped = true;
    } else if (days >= 7 && record.rateUsSkipped) {
        panels->RateUs(true);
        record.lastTimeRateUs = now;
    } else {
        phase = 3;
    }
}

void GameManager::AfterMegaMeal()
{
    // Collected, or, before a Wish, its Jewels are on their way (the Wish pays no Koins).
    if (player)
        player->megaMealRewardDue = false;
    zone = saveManager->State().zoneNumber;
    gameObject().StartSequence(AfterMegaMealSequence());
}

engine::Task GameManager::AfterMegaMealSequence()
{
    phase = 0;
    co_await engine::WaitSeconds(2);

    auto& record = saveManager->State();
    const int finished = record.mealNumb / MealsPerLocation;
    int storyNumb = finished;
    if (record.ascendAfterMM == finished)
        storyNumb = record.ascentionNumb > 0 ? WishDueAgainStory : WishDueStory;
    StoryScript::Instance->StartStory(storyNumb);

    co_await engine::WaitWhile([this] { return phase == 0; });

    if (record.ascendAfterMM == record.mealNumb / MealsPerLocation) {
        // The first Wish offered comes with its lesson, whose tap opens the Wish panel.
        if (auto* lessons = TutorialsScript::Instance; lessons && record.ascentionNumb == 0) {
            lessons->StartTutorial(17);
            co_return;
        }
        uiManager->AscendOpen();
        co_return;
    }
    enemy->StartAfterBoss();
    // The story's end resumes play when it was shown; a story already seen was not,
    // so play resumes here in every case.
    player->Pause(false);
    // The first location's Mega Meal of the first run opens the closet lesson.
    if (auto* lessons = TutorialsScript::Instance; lessons && record.ascentionNumb == 0 && record.mealNumb < 100)
        lessons->StartTutorial(12);
}

void GameManager::Ascend()
{
    if (ascended)
        return;
    ascended = true;

    auto& record = saveManager->State();
    // Past the ceiling a Wish still restarts the run, but counts (and adds) no more:
    // a next start would cut the count, and the bonus follows the count.
    if (record.ascentionNumb < RecordRepair::WishCeiling) {
        record.ascensionBonus += 0.2f;
        record.ascentionNumb += 1;
    }
    record.ascendReward = true;
    record.ascendAfterMM = std::min(record.ascendAfterMM + 1, LastWishLocation);
    record.coins = 0;
    record.coinsDecimals = 0;
    record.mealNumb = 1;
    record.petsLevels.assign(25, 0);
    record.tapLevel = 0;
    record.zoneNumber = 1;
    record.favoritePet = 0;
    saveManager->runFirstTime = false;

    TrainPet();

    saveManager->SaveGame(false);
    if (auto* insight = InsightManager::Instance)
        insight->Ascend();
}

void GameManager::TrainPet()
{
    auto& record = saveManager->State();
    auto& trained = record.trainedPets;
    if (trained.size() < PetTable::PetCount)
        trained.resize(PetTable::PetCount, false);

    if (record.ascentionNumb == 1) {
        trained[0] = true;
        uiManager->SetTrainedPet(0);
        return;
    }
    const std::vector<int> candidates = TrainingCandidates(trained);
    if (candidates.empty()) {
        AfterTrainedPet();
        return;
    }
    const int pet = candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    trained[static_cast<std::size_t>(pet)] = true;
    uiManager->SetTrainedPet(pet);
}

std::vector<int> GameManager::TrainingCandidates(const std::vector<bool>& trained)
{
    std::vector<int> candidates;
    for (int group = 0; group < PetTable::PetCount && candidates.empty(); group += PetsPerGroup)
        for (int pet = group; pet < group + PetsPerGroup; ++pet)
            if (static_cast<std::size_t>(pet) >= trained.size() || !trained[static_cast<std::size_t>(pet)])
                candidates.push_back(pet);
    return candidates;
}

void GameManager::AfterTrainedPet() { gameObject().StartSequence(AfterTrainedPetSequence()); }

engine::Task GameManager::AfterTrainedPetSequence()
{
    auto* audio = AudioManager::Instance;
    if (audio)
        audio->AdvanceReturnButton(true);
    co_await engine::WaitRealSeconds(1);

    uiManager->TrainedPet(false);
    panels->ProgressionPanel(true);
    if (auto* map = ProgressionMapScript::Instance)
        map->AfterTrainedPet(zone);
    co_await engine::WaitRealSeconds(1.5f + 0.2f * static_cast<float>(zone));

    if (audio)
        audio->PlayVoice(audio->ascendVOs, static_cast<int>(player->currentSquad));
    co_await engine::WaitRealSeconds(1.5f);

    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(GameScene);
}

void GameManager::RestartGaem()
{
    saveManager->DeleSaveData();
    engine::SceneManager::LoadScene(LoadingScene);
}

void GameManager::PersonalzieAd(bool personalize)
{
    if (auto* ads = AdManager::Instance) {
        ads->PersonalizeAd(personalize);
        return;
    }
    // Without the advertising controller (a scene built without services) the flow
    // keeps the record's side of the answer.
    auto& record = saveManager->State();
    record.personalizeAds = personalize;
    if (personalize) {
        record.personalizeAdCycle = 3;
    } else {
        record.personalizeAdCycle += 1;
        record.personalizeAdLastTimeShown = engine::Clock::Now();
    }
    uiManager->PersonalizeAd(false);
    personalizeAdFinished = true;
}

void GameManager::PersonalizeAdIos14()
{
    if (auto* ads = AdManager::Instance)
        ads->PersonalizeIos14();
}

void GameManager::ExitNoAdsPanel()
{
    if (auto* ads = AdManager::Instance)
        ads->ExitWaitingForAd();
    else
        panels->NoAdsPanel(false);
}

void GameManager::Vibration(bool on)
{
    saveManager->State().vibrations = !on;
    saveManager->SaveGame(false);
}
