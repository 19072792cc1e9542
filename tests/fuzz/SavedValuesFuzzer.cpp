/*
 * Turns the fuzzer's raw bytes into a complete player record, one field after another, and saves
 * it through the real serializer so the file's structure is valid while its numbers, dates and
 * list lengths may not be. A scene is then built on that folder and run for a bounded number of
 * frames, with prompts answered and the player object tapped at an interval also taken from the
 * input. After the scene is gone the save file is read again and must both decode and need no
 * repair. Clock, random seed, time and folder contents are set afresh per input, so a finding can
 * be replayed from its bytes alone.
 */
#include "core/PanelsScript.h"
#include "core/GameManager.h"
#include "core/PlayerScript.h"
#include "core/save/PlayerDataFormat.h"
#include "core/save/RecordRepair.h"
#include "core/save/SaveManager.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "support/TestScene.h"
#include "engine/Time.h"
#include "onboarding/StoryScript.h"
#include "scene/GameScene.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Well-formed save files whose values are anything at all: each is loaded by the
// game as a player's save would be (through the save owner's checks), and a few
// seconds of frames are played with taps. The game must start, play and write back
// only values in range; a hang, a crash or a sanitizer report is a finding.
namespace {

// The instant the game's clock is fixed to, and also the centre of the near dates in AnyDate, so
// those land shortly before or after the game's own present.
const engine::DateTime StartDate { 639'000'000'000'000'000, engine::DateTime::Kind::Local };
std::string Folder;

// Cases 2 and 3 both reach the default, so half of the choices span the full int range, negatives
// included. When the input runs out the provider returns the low end of a range, which makes this
// -2.
int AnyInt(FuzzedDataProvider& in)
{
    // Mostly small numbers near the ranges the game uses, sometimes anything.
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return in.ConsumeIntegralInRange(-2, 30);
    case 1:
        return in.ConsumeIntegralInRange(-100, 1100);
    default:
        return in.ConsumeIntegral<int>();
    }
}

float AnyFloat(FuzzedDataProvider& in)
{
    // Quarter steps from -1.25 to 5000, which a float holds exactly. The other branch reinterprets
    // 32 raw bits instead of converting a number, as that is how NaN, infinities and denormals are
    // reached.
    if (in.ConsumeBool())
        return static_cast<float>(in.ConsumeIntegralInRange(-5, 20000)) / 4.0f;
    return std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>()); // NaN and infinities too
}

engine::DateTime AnyDate(FuzzedDataProvider& in)
{
    const auto kind = static_cast<engine::DateTime::Kind>(in.ConsumeIntegralInRange(0, 2));
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return {};
    case 1:
        // Multiplying before dividing gives steps of a quarter day: 1 is six hours ahead of
        // StartDate, and -40 to 40 covers ten days either way.
        return { StartDate.ticks + in.ConsumeIntegralInRange<std::int64_t>(-40, 40) * engine::DateTime::TicksPerDay / 4, kind };
    default:
        return { in.ConsumeIntegralInRange<std::int64_t>(0, engine::DateTime::MaxTicks), kind };
    }
}

// Half the lists have the usual length; the rest run from empty to six too many. With a usual
// length of 25 that is 0 to 31, so loading meets lists that are too short as well as too long.
std::size_t AnyLength(FuzzedDataProvider& in, std::size_t usual)
{
    return in.ConsumeBool() ? usual : in.ConsumeIntegralInRange<std::size_t>(0, usual + 6);
}

std::vector<int> AnyInts(FuzzedDataProvider& in, std::size_t usual)
{
    std::vector<int> v(AnyLength(in, usual));
    for (int& x : v)
        x = AnyInt(in);
    return v;
}

std::vector<bool> AnyBools(FuzzedDataProvider& in, std::size_t usual)
{
    std::vector<bool> v(AnyLength(in, usual));
    // Filled by index because vector<bool> hands out proxy objects, to which a bool& loop variable
    // cannot bind.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = in.ConsumeBool();
    return v;
}

PlayerData AnyRecord(FuzzedDataProvider& in)
{
    // The order of these lines decides which input bytes feed which field. Moving or inserting one
    // changes what inputs already collected mean. An input that ends early still gives a whole
    // record, with its remaining lists empty.
    PlayerData p;
    p.zoneNumber = AnyInt(in);
    p.mealNumb = AnyInt(in);
    p.lastTime = AnyDate(in);
    p.ascentionNumb = AnyInt(in);
    p.ascensionBonus = AnyFloat(in);
    p.tutorialNumb = AnyInt(in);
    p.farthesLocation = AnyInt(in);
    p.lastStorrySeen = AnyInt(in);
    p.coins = AnyFloat(in);
    p.coinsDecimals = AnyInt(in);
    p.jewls = AnyInt(in);
    p.tapLevel = AnyInt(in);
    p.petsLevels = AnyInts(in, 25);
    p.trainedPets = AnyBools(in, 25);
    p.currentSquad = AnyInt(in);
    p.favoritePet = AnyInt(in);
    p.favoriteBestie = AnyInt(in);
    p.bestiesLevels = AnyInts(in, 2);
    p.failedMegaMeal = AnyInt(in);
    p.firstMegaMealReach = in.ConsumeBool();
    p.vibrations = in.ConsumeBool();
    p.sound = in.ConsumeBool();
    p.music = in.ConsumeBool();
    p.personalizeAds = in.ConsumeBool();
    p.personalizeAdCycle = AnyInt(in);
    p.personalizeAdLastTimeShown = AnyDate(in);
    p.categories.resize(AnyLength(in, 4));
    for (auto& c : p.categories)
        c.itemsOwned = AnyInts(in, 3);
    p.charactersCustoms.resize(AnyLength(in, 5));
    for (auto& c : p.charactersCustoms)
        c.itemsInUse = AnyInts(in, 4);
    p.lastTimePromotionCreated = AnyDate(in);
    p.promoBudleItemsSelected = AnyInts(in, 3);
    p.promotionBought = in.ConsumeBool();
    p.promoBundlePrice = AnyInt(in);
    p.discountPercent = AnyInt(in);
    p.boostsCooldownsStarts.resize(AnyLength(in, 3));
    for (auto& d : p.boostsCooldownsStarts)
        d = AnyDate(in);
    p.boostCosts = AnyInts(in, 3);
    p.boostsActivated = AnyBools(in, 3);
    p.boostSecondsLeft = AnyInts(in, 3);
    p.boostOnExit = AnyDate(in);
    p.lastTimeRateUs = AnyDate(in);
    p.retention = AnyInt(in);
    p.rateUsNow = in.ConsumeBool();
    p.rateUsSkipped = in.ConsumeBool();
    p.ascendAfterMM = AnyInt(in);
    p.ascendReward = in.ConsumeBool();
    return p;
}

// What a hurried player does with the start's prompts.
void AnswerPrompts()
{
    auto* flow = GameManager::Instance;
    auto* panels = PanelsScript::Instance;
    auto* player = PlayerScript::Instance;
    // This runs before every frame, including the first ones, so it does nothing until all three
    // objects exist.
    if (!flow || !panels || !player)
        return;
    if (panels->personalizeAdPanel && panels->personalizeAdPanel->ActiveSelf())
        flow->PersonalzieAd(true);
    // Passing true ends the whole dialogue instead of moving on by one line.
    if (auto* story = StoryScript::Instance; story && story->Showing())
        story->ChangeStage(true);
    if (panels->rateUsPanel && panels->rateUsPanel->ActiveSelf())
        panels->RateUs(false);
    if (panels->offlineEarningsPanel && panels->offlineEarningsPanel->ActiveSelf())
        player->CollectOfflineEarnings(1);
}

void WriteSave(const PlayerData& record)
{
    // The folder is emptied first so that nothing an earlier input's game left there can influence
    // this one. The stream closes on return, so the file is complete before the scene is built.
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    const auto bytes = PlayerDataFormat::Serialize(record);
    std::ofstream out(Folder + "/player.SaveGameFile", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The process id keeps fuzzers running side by side apart; with a shared folder, one would
    // delete the save another is playing.
    Folder = (std::filesystem::temp_directory_path() / ("ms-fuzz-values-" + std::to_string(::getpid()))).string();
    engine::Debug::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    WriteSave(AnyRecord(in));
    const int taps = in.ConsumeIntegralInRange(0, 12); // a tap every that many frames; 0 none

    // All inputs run in one process, so state outside the scene has to be put back before each, or
    // a result would depend on the inputs before it.
    engine::Debug::ClearCapture();
    engine::Time::Reset();
    engine::Clock::Fix(StartDate);
    engine::Random::Seed(7);
    {
        // The inner block ends the scene's life before the save is read back below.
        engine::TestScene scene;
        GameScene::Build({ Folder, MS_DATA_DIR });
        // Waits for play to begin, but for at most 600 frames, so a start that stays behind a
        // prompt cannot hold the loop forever.
        for (int frame = 0; frame < 600 && !(PlayerScript::Instance && PlayerScript::Instance->Playing()); ++frame) {
            AnswerPrompts();
            scene.Tick();
        }
        for (int frame = 0; frame < 240; ++frame) {
            AnswerPrompts();
            // The test for zero comes first because it guards the remainder. A value of 1 taps on
            // every frame, 12 on frames 0, 12, 24 and so on.
            if (taps > 0 && frame % taps == 0 && PlayerScript::Instance)
                scene.Tap(PlayerScript::Instance->gameObject());
            else
                scene.Tick();
        }
        if (auto* player = PlayerScript::Instance)
            player->OnApplicationPause(true);
    }

    // What the game wrote back is a sound record.
    std::ifstream file(Folder + "/player.SaveGameFile", std::ios::binary);
    // If the file cannot be opened the iterators meet at once and the list is empty, which leaves
    // the verdict to Deserialize.
    std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    auto read = PlayerDataFormat::Deserialize(bytes);
    if (!read.has_value()) {
        std::fprintf(stderr, "the save written back cannot be read: %s\n", read.error().ToString().c_str());
        std::abort();
    }
    // Repair lists what it had to change, so an empty list means the values were already in range.
    // The time passed is the game's clock, not the machine's, since the dates were made around
    // StartDate.
    const auto repairs = RecordRepair::Repair(read.value(), engine::Clock::Now());
    if (!repairs.empty()) {
        std::fprintf(stderr, "the save written back holds a value out of range: %s\n", repairs.front().c_str());
        std::abort();
    }
    engine::Debug::ClearCapture();
    return 0;
}
