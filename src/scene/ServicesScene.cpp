/*
 * Sets up the game's sound, ads, analytics and notifications. The sounds are registered first;
 * then the ad and insight managers are made on root objects of their own, unless an instance
 * already exists. Audio and notifications are attached to the `controllers` object passed in,
 * using the folders and the desktop switch from the scene options.
 */
#include "scene/ServicesScene.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "services/AdManager.h"
#include "services/AnimationEventsScript.h"
#include "services/AudioManager.h"
#include "platform/BuiltInAdService.h"
#include "platform/DesktopPush.h"
#include "platform/DesktopNotifications.h"
#include "platform/FileNotifications.h"
#include "services/InsightManager.h"
#include "platform/JsonLinesAnalytics.h"
#include "services/LocalNotificationsScript.h"
#include "platform/SoundSynth.h"

#include <memory>
#include <string>

namespace ServicesScene {
namespace {

// Puts each source on a child object of its own, so clip, volume and looping are set independently
// of the others.
engine::AudioSource& Source(engine::GameObject& parent, const char* name, const char* clip, float volume, bool loop)
{
    auto& source = parent.AddChild(name).AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.loop = loop;
    return source;
}

// Numbers from zero: kind "bigBite" with a count of 3 gives bigBite0, bigBite1 and bigBite2. A
// count of zero gives an empty list.
std::vector<std::string> Numbered(const std::string& kind, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(kind + std::to_string(i));
    return names;
}

void BuildAudio(engine::GameObject& controllers)
{
    auto& object = controllers.AddChild("Audio");
    auto& audio = object.AddComponent<AudioManager>();
    // The scene's volumes: the normal levels the settings return to.
    audio.soundsSource = &Source(object, "Sounds", "", 0.8f, false);
    // Music and the two eating sounds loop, so they repeat once started; the other two sources
    // play a clip through once.
    audio.musicSource = &Source(object, "Music", "musicLoop", 0.35f, true);
    audio.eatSource = &Source(object, "Eat", "eatingLoop", 0.5f, true);
    audio.eatHelpersSource = &Source(object, "EatHelpers", "eatingHelpersLoop", 0.4f, true);
    audio.evolutionSource = &Source(object, "Evolution", "", 0.7f, false);

    // Clips are referred to by plain strings, which the compiler cannot check. Keep the spelling
    // exactly, odd ones included, because a changed letter still builds.
    audio.advanceButtonTap = "advanceButtonTap";
    audio.returnButtonTap = "returnButtonTap";
    audio.claimCoins = "claimCoins";
    audio.boostActivation = "boostActivation";
    audio.milestoneEvolution = "milestoneEvolution";
    audio.evolution = "evolution";
    audio.bigBiteClips = Numbered("bigBite", 3);
    audio.petSounds = Numbered("petSound", 4);
    audio.readyVOs = Numbered("readyVO", 5);
    audio.newPetVOs = Numbered("newPetVO", 5);
    audio.newOutfitVOs = Numbered("newOutfitVO", 5);
    audio.ascendVOs = Numbered("ascendVO", 5);
    audio.finishMegaMealVOs = Numbered("finishMegaMealVO", 5);
    audio.megaMealVOs = Numbered("megaMealVO", 5);
    audio.wantMoreVOs = Numbered("wantMoreVO", 5);
    audio.megaMealStartWarning = "megaMealStartWarning";
    audio.megaMealTimerRunningOut = "megaMealTimerRunningOut";
    audio.megaMealFailed = "megaMealFailed";
    audio.megaMealDefeated = "megaMealDefeated";
    audio.megaMealNameHit = "megaMealNameHit";
    audio.megaMealBossHit = "megaMealBossHit";
    audio.excitingPopUpAppearing = "excitingPopUpAppearing";
    audio.gameOverClip = "gameOverClip";
    audio.giftAriwinngFront = "giftAriwinngFront";
    audio.giftArriwingBack = "giftArriwingBack";
    audio.giftRevealrd = "giftRevealrd";
    audio.giftGoingAway = "giftGoingAway";
    audio.rouleteClick = "rouleteClick";
    audio.revealingTrainedPet = "revealingTrainedPet";
    audio.acceptAscension = "acceptAscension";
    audio.ascendPanelOpen = "ascendPanelOpen";
    audio.goToLocationClip = "goToLocationClip";
    audio.jewlsAdding = "jewlsAdding";
    audio.coinCollection = "coinCollection";
    audio.rewardDrop = "rewardDrop";
    audio.bottomMenuOpening = "bottomMenuOpening";
    audio.bottomMenuClosing = "bottomMenuClosing";
    audio.megaMealAvailable = "megaMealAvailable";
    audio.popUpPetCollectCoinSound = "popUpPetCollectCoinSound";
}

} // namespace

void Build(const GameScene::Options& options, engine::GameObject& controllers)
{
    SoundSynth::RegisterAll();
    auto& engine = engine::Engine::Current();
    // Each manager is checked separately, so a repeated Build adds only what is absent. A manager
    // that already exists keeps the settings path or data folder it was first given, whatever
    // `options` says now.
    if (!AdManager::Instance) {
        auto& root = engine.AddRoot("AdManager");
        root.AddComponent<AdManager>(std::make_unique<BuiltInAdService>(root), options.designFolder + "/settings.json");
    }
    if (!InsightManager::Instance) {
        auto& root = engine.AddRoot("InsightManager");
        // One analytics object fills both of the manager's first two parameters, hence the shared
        // pointer. The root is made beforehand because the analytics object needs it.
        auto analytics = std::make_shared<JsonLinesAnalytics>(options.dataFolder, root);
        root.AddComponent<InsightManager>(analytics, analytics, std::make_unique<DesktopPush>());
    }
    // From here on the parts belong to `controllers` and, unlike the managers above, audio and
    // notifications are added without a check. A second call with the same object would add them
    // again.
    BuildAudio(controllers);
    std::unique_ptr<NotificationService> notifications;
    if (options.desktopNotifications)
        notifications = std::make_unique<DesktopNotifications>(options.dataFolder);
    else
        notifications = std::make_unique<FileNotifications>(options.dataFolder);
    // Ownership passes to the script here, leaving the local pointer null.
    controllers.AddComponent<LocalNotificationsScript>(std::move(notifications));
    // The object may already carry this script, so it is added only when absent, which avoids a
    // second one.
    if (!controllers.GetComponent<AnimationEventsScript>())
        controllers.AddComponent<AnimationEventsScript>();
}

} // namespace ServicesScene
