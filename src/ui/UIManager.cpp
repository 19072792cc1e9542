/*
 * Turns game state into what the player sees on the HUD: amounts become text, health becomes a
 * bar, and locations and meals become colours and pictures. Start fetches the other controllers,
 * SetOnStart draws the whole HUD from the loaded save record, and later changes arrive through the
 * separate update methods. Large amounts travel as a mantissa with an exponent in steps of a
 * thousand, and FormatNumbers turns them into text. Rewards take a longer path: DeployCoins and
 * DeployDiamonds split them into pooled pieces for the elements animator, while AddCoins and
 * AddDiamonds do the crediting, at once when there is nothing to show them with.
 */
#include "ui/UIManager.h"

#include "closet/CustomizationScript.h"
#include "core/EnemyScript.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/numbers/BigNumberText.h"
#include "core/save/SaveManager.h"
#include "economy/SquadButtonScript.h"
#include "engine/Animator.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/NullSafe.h"
#include "engine/Required.h"
#include "onboarding/TutorialsScript.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/ObjectPooler.h"
#include "ui/UIElementsAnimator.h"
#include "core/save/RecordRepair.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

UIManager* UIManager::Instance = nullptr;
std::string UIManager::graphicsDeviceName = "Null";
const std::array<std::string, 1000>& UIManager::stringNumbers = BigNumberText::StringNumbers();
const std::array<const char*, 23>& UIManager::stringLetters = BigNumberText::StringLetters();

using engine::NullSafe::SetActive;
using engine::NullSafe::Trigger;

// Keeps a single HUD: the first one to wake registers itself, and a later one destroys its own
// game object before it sets anything up.
void UIManager::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    builder.reserve(20);
}

void UIManager::OnDestroy()
{
    // A duplicate destroyed by Awake also ends up here, and it must not clear the pointer to the
    // HUD that is still in use.
    if (Instance == this)
        Instance = nullptr;
}

void UIManager::Start()
{
    saveManager = SaveManager::Instance;
    panels = PanelsScript::Instance;
    m_elementsAnimator = UIElementsAnimator::Instance;
    engine::Debug::Log("Graphics: " + graphicsDeviceName);
    // The stories and panels of the start-up come before SetOnStart: the screen behind
    // them already names the location and keeps its numbers in place.
    gameObject().StartSequence(ShowLocationEarly());
}

engine::Task UIManager::ShowLocationEarly()
{
    // From the frame after the HUD's start, loaded record or not.
    co_await engine::WaitFrame();
    // The record may only be read once loading is done. The save manager is fetched again after
    // the wait, so this does not depend on the pointer Start found.
    co_await SaveManager::WaitForLoad();
    saveManager = SaveManager::Instance;
    const auto& record = saveManager->State();
    UpdateLocation(record.zoneNumber);
    PlaceNumbersBackground(record.ascentionNumb);
}

void UIManager::PlaceNumbersBackground(int wishes)
{
    // With no Wish bonus to show beside them, the numbers move to the middle.
    if (wishes < 1 && pbPbsNumberBackgroundTransform)
        pbPbsNumberBackgroundTransform->Rect().anchoredPosition.x = 150;
}

// The exponent counts thousands, so 2.5 with decimals 2 stands for 2,500,000. The suffix form is
// given the shared builder to work in, so a caller must not keep its own text in builder across
// this call.
std::string UIManager::FormatNumbers(float firstNumb, int decimals)
{
    if (notation == Notation::Suffixes) [[likely]]
        return BigNumberText::Format(builder, firstNumb, decimals);
    return ScientificText::Format(firstNumb, decimals, notation == Notation::Engineering);
}

void UIManager::SetNotation(Notation chosen)
{
    // Choosing the current notation again costs nothing; a real change is stored first, because
    // RefreshNumbers formats through the field.
    if (chosen == notation)
        return;
    notation = chosen;
    RefreshNumbers();
}

// Replays the current values through the normal update methods so that each is formatted again.
// Before the player and the loaded record exist it does nothing, and the new notation then applies
// when the first values are written.
void UIManager::RefreshNumbers()
{
    auto* player = PlayerScript::Instance;
    if (!player || !saveManager || !SaveManager::Loaded())
        return;
    UpdateCoins(player->coins, player->coinsDecimals);
    UpdateTapDamage(player->tapDamage, player->tapDamageDecimals);
    UpdateTotalDPSDamage(player->petsDPSTotal, player->petsDPSTotalDecimals);
    const auto& record = saveManager->State();
    // With adding false the Jewel count is simply rewritten, without the counting animation.
    UpdateJewls(record.jewls, record.jewls, false);
    if (auto* enemy = EnemyScript::Instance)
        UpdateHealth(enemy->health, enemy->healthDecimals, enemy->maxHealth, enemy->maxHealthDecimals, false);
    // The upgrade rows: each written again as the economy writes it.
    player->CalculateTapDamage();
    for (int pet = 0; pet < PlayerScript::PetCount; ++pet)
        player->CalculateDPSDamage(pet, false);
}

void UIManager::SetReducedMotion(bool reduced)
{
    reducedMotion = reduced;
    // A frame that is showing must be hidden here: once reducedMotion is set, Vignette returns
    // early and can no longer switch it off.
    if (reduced && vignette)
        vignette->SetActive(false);
}

// Needs saveManager to be set and its record loaded, since the record is read without a check.
void UIManager::SetOnStart()
{
    auto& record = saveManager->State();
    // Every multiple of 50 meals, 0 included, shows the Mega Meal entry button, so a game saved at
    // that point resumes with it.
    if (record.mealNumb % 50 == 0)
        MegaMealButtons(2);
    if (!record.sound)
        TurnOffToggleButton(0);
    if (!record.music)
        TurnOffToggleButton(1);
    if (!record.vibrations)
        TurnOffToggleButton(2);
    if (record.favoritePet > 0)
        UpdateFavoritePet(record.favoritePet);
    if (record.favoriteBestie > 0)
        UpdateFavoriteBestie(record.favoriteBestie);
    ShowBestieLevels();
    if (auto* ads = AdManager::Instance; ads && ads->ios14plus)
        GrayOutAdPrivacyButton();
    if (record.ascentionNumb >= 1) {
        char percent[16];
        // The stored bonus is a multiplier, so only the part above 1 is shown: 1.5 reads as 50%.
        std::snprintf(percent, sizeof percent, "%.0f%%", static_cast<double>((record.ascensionBonus - 1) * 100));
        if (wishBoostText1)
            wishBoostText1->SetText(percent);
        SetActive(wishBoostCaption, true);
    } else {
        PlaceNumbersBackground(record.ascentionNumb);
    }
    ChangeFavoritePetImage();
    ChangeFavoriteBestieImage();
    UpdateCoins(record.coins, record.coinsDecimals);
    UpdateTrainedPetsImages(record.trainedPets);
    UpdateJewls(record.jewls, record.jewls, false);
    UpdateFoodEaten(record.mealNumb);
    if (auto* enemy = engine::Required(EnemyScript::Instance)) {
        // The maximum comes back as a mantissa and an exponent. Passing it as both health and
        // maximum starts the meal whole and sets the bar's range, which later calls with
        // setMaxHealth false rely on.
        auto max = enemy->GetEnemyMaxHealth();
        int e = static_cast<int>(max[1]);
        UpdateHealth(max[0], e, max[0], e, true);
    }
    UpdateLocation(record.zoneNumber);
    SetEnemyImage(false);
    UpdateButtons();
}

void UIManager::UpdateCoins(float coins, int coinsDecimals)
{
    if (coinsText)
        coinsText->SetText(FormatNumbers(coins, coinsDecimals));
    // The buttons are refreshed on each change of Koins, even when there is no counter text to
    // write.
    UpdateButtons();
}

// The panel counters jump straight to the new total; only the main counter can count up to it.
// jwlBefore matters only when adding is true.
void UIManager::UpdateJewls(int jewls, int jwlBefore, bool adding)
{
    ShowPanelJewels(jewls);
    if (jewelsNumbCustomizePanel)
        jewelsNumbCustomizePanel->SetText(FormatNumbers(static_cast<float>(jewls), 0));
    if (adding)
        gameObject().StartSequence(JewlsAdding(jewls, jwlBefore));
    else if (jewlsNumbText)
        jewlsNumbText->SetText(FormatNumbers(static_cast<float>(jewls), 0));
}

// Counts the main counter up from the old total in steps that shrink as the rest gets smaller.
// From 0 to 130 it adds 50 once, 10 four times and 5 eight times. If the total did not rise, the
// loop is skipped and the counter text stays as it was.
engine::Task UIManager::JewlsAdding(int jewls, int jwlBefore)
{
    int shown = jwlBefore;
    int left = jewls - jwlBefore;
    Trigger(jewlsAnim, "Enter");
    co_await engine::WaitRealSeconds(0.8f);
    while (left > 0) {
        // Never more than is left, so an amount that is not a multiple of 5 ends on itself.
        const int step = std::min(left > 200 ? 100 : left > 100 ? 50
                : left > 40                                     ? 10
                                                                : 5,
            left);
        shown += step;
        left -= step;
        // The step lies between 1 and 100 here, so it stays inside the table of 1000 number
        // strings.
        if (addingJewelsNumbText)
            addingJewelsNumbText->SetText(stringNumbers[static_cast<std::size_t>(step)]);
        Trigger(jewlsAnim, "Add");
        co_await engine::WaitRealSeconds(0.15f);
        if (auto* audio = AudioManager::Instance)
            audio->PlaySound(audio->jewlsAdding);
        if (jewlsNumbText)
            jewlsNumbText->SetText(FormatNumbers(static_cast<float>(shown), 0));
    }
    co_await engine::WaitRealSeconds(0.5f);
}

void UIManager::UpdateTapDamage(float tapDamage, int tapDamageDecimals)
{
    if (tapDmgTotalText)
        tapDmgTotalText->SetText(FormatNumbers(tapDamage, tapDamageDecimals));
}

void UIManager::UpdateTotalDPSDamage(float totalDmg, int totalDmgDecimals)
{
    if (dpsDmgTotalText)
        dpsDmgTotalText->SetText(FormatNumbers(totalDmg, totalDmgDecimals));
}

void UIManager::UpdateKoinsPerSecond(float koins, int koinsDecimals)
{
    if (koinsPerSecondText)
        koinsPerSecondText->SetText(FormatRate(koins, koinsDecimals) + "/s");
}

std::string UIManager::FormatRate(float koins, int koinsDecimals)
{
    // The first meals pay a few Koins a second: 0.4 reads as such, not as 0; a rate
    // that rounds to nothing reads 0, as the counter starts, not 0.0.
    if (koinsDecimals == 0 && koins >= 0.05f && koins < 10) {
        char text[16];
        // To the nearest tenth: a rate is what play pays on average, not a sum to truncate.
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(koins));
        return text;
    }
    return FormatNumbers(koins, koinsDecimals);
}

void UIManager::UpdateFoodEaten(int foodEaten)
{
    // The goal is the first multiple of 50 that is not below the count, and at least 50: 0 gives
    // "0 / 50", 50 gives "50 / 50" and 51 gives "51 / 100".
    int next = 50;
    while (next < foodEaten)
        next += 50;
    // Built in the reused builder: this runs after every meal.
    builder.clear();
    char digits[40];
    // Two ints and the separator take at most 25 characters, so the text fits the buffer and
    // length is the number of characters really written.
    int length = std::snprintf(digits, sizeof digits, "%d / %d", foodEaten, next);
    builder.append(digits, static_cast<std::size_t>(length));
    if (foodEatenText)
        foodEatenText->SetText(builder);
}

// Draws the bar and the number together; without a slider neither is updated. Health of 500 with
// exponent 1 against a maximum of 1.2 with exponent 2 turns the maximum into 1200 with exponent 1,
// so the bar stands at 50000 of 120000.
void UIManager::UpdateHealth(float health, int healthDecimals, float maxHealth, int maxHealthDecimals, bool setMaxHealth)
{
    if (!healthSlider)
        return;
    // When the exponents match and setMaxHealth is false, the slider keeps the range from an
    // earlier call.
    if (setMaxHealth)
        healthSlider->maxValue = maxHealth * 100;
    // A last bite can take more than was left, and neither the bar nor the text should go below
    // zero.
    if (health < 0)
        health = 0;
    // The bar compares mantissas, so the maximum is expressed in the health's exponent.
    while (maxHealthDecimals > healthDecimals) {
        maxHealth *= 1000;
        maxHealthDecimals -= 1;
        healthSlider->maxValue = maxHealth * 100;
    }
    healthSlider->value = health * 100;
    // An eaten meal reads plain 0, not 0 with the suffix of its exponent.
    if (enemyHelathText)
        enemyHelathText->SetText(health > 0 ? FormatNumbers(health, healthDecimals) : FormatNumbers(0, 0));
}

void UIManager::UpdateBossTimer(float time)
{
    if (bossTimerSlider)
        bossTimerSlider->value = time;
}

// Location numbers start at 1 and the pictures repeat when they run out: with 4 pictures, location
// 5 uses index 0 again. The second modulo keeps the index from going negative, so location 0 gives
// 3. The result 0 for an empty list is not a usable index, so callers check for that themselves.
int UIManager::LocationPictureIndex(int locationNumb) const
{
    const int count = static_cast<int>(art.skyColors.size());
    if (count == 0)
        return 0;
    return ((locationNumb - 1) % count + count) % count;
}

void UIManager::UpdateLocation(int locationNumb)
{
    // The squad list marks the member who bites harder here.
    const int hungriest = PlayerScript::HungriestAt(locationNumb);
    for (std::size_t i = 0; i < squadButtonScripts.size(); ++i)
        if (auto* button = squadButtonScripts[i])
            button->ShowAffinity(static_cast<int>(i) == hungriest);
    const int k = LocationPictureIndex(locationNumb);
    // The squad marks above do not depend on the art, so they are updated even when there are no
    // pictures to show.
    if (art.skyColors.empty())
        return;
    if (locationImage)
        locationImage->color = art.skyColors[static_cast<std::size_t>(k)];
    for (auto* part : biteMaskParts)
        part->color = art.skyColors[static_cast<std::size_t>(k)];
    // The index was wrapped by the number of sky colours, so tableColors needs at least as many
    // entries.
    if (tableImage)
        tableImage->color = art.tableColors[static_cast<std::size_t>(k)];
    // Unlike the pictures, names do not repeat: a location beyond the list leaves the previous
    // name on screen.
    if (locationNameText && locationNumb >= 1 && locationNumb <= static_cast<int>(art.ZoneNames.size()))
        locationNameText->SetText(art.ZoneNames[static_cast<std::size_t>(locationNumb - 1)]);
    // Switches all effects of a layer off before turning one on, so the last location's effect
    // cannot linger. A layer may have fewer effects than there are pictures; the remaining
    // locations then show none.
    for (auto* effects : { &zoneParticles, &tableZoneParticles }) {
        for (auto* effect : *effects)
            SetActive(effect, false);
        if (static_cast<std::size_t>(k) < effects->size())
            SetActive((*effects)[static_cast<std::size_t>(k)], true);
    }
}

// Both indexes start at 0 and are not checked. The reference points into art, so it must not
// outlive a change to the food lists.
const Food& UIManager::GetFoodImage(int loc, int food) const
{
    return art.foodImages[static_cast<std::size_t>(loc)].foods[static_cast<std::size_t>(food)];
}

// Puts the next meal on the table, whole again, using the location in the save record. The record
// must therefore already hold the new location when this is called. Entry 8 of a location's foods
// is the boss meal.
void UIManager::SetEnemyImage(bool isBoss)
{
    if (art.foodImages.empty())
        return;
    auto& record = saveManager->State();
    const int k = LocationPictureIndex(record.zoneNumber);
    const Food* food;
    if (isBoss) {
        food = &GetFoodImage(k, 8);
    } else {
        int r;
        // Draws again until the index differs from the last regular meal's, so the same picture
        // index never comes up twice running. The starting value 9 lets any first draw through.
        do
            r = engine::Random::Range(0, 8);
        while (r == lastMealNumb);
        lastMealNumb = r;
        food = &GetFoodImage(k, r);
        SetActive(sparklesFortuneCookie, false);
    }
    // Kept as a copy, because the bite and favourite pet particles pick from these colours until
    // the next meal arrives.
    crumbsColors = food->colors;
    if (enemyImage)
        enemyImage->emoji = food->image;
    if (foodImageTrans)
        foodImageTrans->Rect().SetHeight(static_cast<float>(foodImageHeight));
    UpdateBiteTexture(0);
    // The first meal after the first Wish explains the Wish bonus.
    if (auto* lessons = TutorialsScript::Instance; lessons && record.ascentionNumb == 1 && record.mealNumb == 1)
        lessons->StartTutorial(18);
}

void UIManager::UpdateBiteTexture(int stage)
{
    // With the default height of 520 the stages 0 to 3 place the mask at 520, 390, 260 and 130.
    // Any other stage leaves the picture untouched.
    const int h = foodImageHeight;
    int a;
    switch (stage) {
    case 0: a = h; break;
    case 1: a = (h / 4) * 3; break;
    case 2: a = h / 2; break;
    case 3: a = h / 4; break;
    default: return;
    }
    // The mask slides down over the meal; the picture, inside it, moves the other
    // way so that it stays where it is on the table.
    if (biteTextureTrans)
        biteTextureTrans->Rect().anchoredPosition = { 0, static_cast<float>(a) };
    if (foodImageTrans)
        foodImageTrans->Rect().anchoredPosition = { 0, static_cast<float>(-a) };
    SetActive(biteTeeth, stage != 0);
}

void UIManager::SpawnEatParticles()
{
    if (!crumbsParticles)
        return;
    crumbsParticles->startColor = crumbsColors[static_cast<std::size_t>(engine::Random::Range(0, 4))];
    // Stopping first restarts the burst when bites come faster than it plays out.
    crumbsParticles->Stop();
    crumbsParticles->Play();
}

// Changes only the colour and does not restart the effect; a lastFavoritePet of 0 means there is
// no favourite to colour.
void UIManager::UpdateBPSParticleColor()
{
    if (lastFavoritePet > 0 && crumbsFavoritePetParticles)
        crumbsFavoritePetParticles->startColor = crumbsColors[static_cast<std::size_t>(engine::Random::Range(0, 4))];
}

// Picks one of three states: 1 hides both buttons, 2 offers the Mega Meal, 3 offers the way out of
// it. The two buttons are never switched on together, and other numbers change nothing.
void UIManager::MegaMealButtons(int buttonNumb)
{
    switch (buttonNumb) {
    case 1:
        SetActive(megaMealButton, false);
        SetActive(exitBossButton, false);
        break;
    case 2:
        SetActive(megaMealButton, true);
        SetActive(exitBossButton, false);
        break;
    case 3:
        SetActive(megaMealButton, false);
        SetActive(exitBossButton, true);
        break;
    default:
        break;
    }
}

void UIManager::TurnOnBoss(bool on)
{
    if (on) {
        // Each attempt starts with a full timer bar.
        if (bossTimerSlider)
            bossTimerSlider->value = bossTimerSlider->maxValue;
        MegaMealButtons(3);
        SetEnemyImage(true);
        Trigger(slidersAnim, "MM");
    } else {
        // Leaving the boss does not change the meal picture; after a win DefeatMegaMeal picks the
        // next meal when its panel closes.
        MegaMealButtons(2);
        Trigger(slidersAnim, "Normal");
    }
}

void UIManager::EnterMegaMeal(bool open)
{
    panels->EnterMegaMealPanel(open, false);
    // The HUD enters boss mode when the panel closes, not when it opens.
    if (!open)
        TurnOnBoss(true);
}

void UIManager::MegaMealFail()
{
    TurnOnBoss(false);
    Vignette();
    panels->EnterMegaMealPanel(true, true);
}

// Called twice per win: open shows the reward panel, and closing it pays out. The amount has to be
// passed both times, first for the text and then for the coins.
void UIManager::DefeatMegaMeal(bool open, float amount, int amountDecimals)
{
    auto& record = saveManager->State();
    if (open) {
        MegaMealButtons(1);
        Vignette();
        TurnOnBoss(false);
        // The conditional yields a temporary string, and binding it to a const reference keeps it
        // alive until the end of the block.
        const auto& zoneName = art.ZoneNames.empty() ? std::string() : art.ZoneNames[static_cast<std::size_t>(record.zoneNumber - 1)];
        panels->DefeatMegaMealPanel(true, FormatNumbers(amount, amountDecimals), zoneName);
        return;
    }
    panels->DefeatMegaMealPanel(false, std::string(), std::string());
    DeployCoins(amount, amountDecimals, true, false);
    // Both the location and the meal count are read from the record, so it must have moved on
    // before the panel is closed.
    UpdateLocation(record.zoneNumber);
    UpdateFoodEaten(record.mealNumb); // the new location with its own count
    SetEnemyImage(false);
}

void UIManager::Pause(bool pause)
{
    if (favoritePetAnim)
        favoritePetAnim->SetBool("Idle", pause);
}

void UIManager::TapMultiplier(float strenght)
{
    if (!auraSize)
        return;
    // Exactly 1 means no multiplier, and the aura and its meter disappear together.
    if (strenght == 1.0f) {
        auraSize->SetActive(false);
        SetActive(tapMultiplierMeter, false);
        return;
    }
    if (tapMultiplierText) {
        char text[16];
        std::snprintf(text, sizeof text, "×%.2f", static_cast<double>(strenght));
        tapMultiplierText->SetText(text);
    }
    SetActive(tapMultiplierMeter, true);
    Trigger(tapMultiplierIndicatorAnim, "Multiplier");
    auraSize->SetActive(true);
    // The aura's art is drawn inside out: a negative scale turns it the right way round.
    const float scale = -350.0f * strenght;
    auraSize->Rect().localScale = { scale, scale };
}

void UIManager::ShakeScreen()
{
    if (reducedMotion)
        return;
    Trigger(gameplayAnim, "Shake");
    Vignette();
}

// Flips the frame rather than showing it, so a second call hides it again unless something else
// switched it off in between.
void UIManager::Vignette()
{
    if (reducedMotion)
        return;
    if (vignette)
        vignette->SetActive(!vignette->ActiveSelf());
}

// Shows a bite without applying it: the damage is used only as text. Big bites use pool 3 and
// animate themselves, while ordinary ones use pool 0 and need the elements animator to move them.
// If no number can be spawned, the particles still play.
void UIManager::TapDamage(bool bigBite, float damage, int damageDecimals, bool helpersOnBoard)
{
    auto* pooler = ObjectPooler::Instance;
    if (pooler && bigBite) {
        // A big bite pops up where it is and gives itself back at the end of its animation.
        if (auto* number = pooler->SpawnFromPool(3, { 0, 0 }, 0, true, true)) {
            if (auto* text = number->GetComponentInChildren<engine::Text>())
                text->SetText(FormatNumbers(damage, damageDecimals));
            if (auto* animator = number->GetComponent<engine::Animator>())
                animator->Play("Pop");
        }
    } else if (pooler && m_elementsAnimator) {
        if (auto* number = pooler->SpawnFromPool(0, { 0, 0 }, 0, true, true))
            m_elementsAnimator->AddDamageNumber(number, FormatNumbers(damage, damageDecimals));
    }
    // Bites made with helpers on board leave out the crumbs; the big bite effect is independent of
    // that.
    if (!helpersOnBoard)
        SpawnEatParticles();
    if (bigBite && bigBiteParticle) {
        bigBiteParticle->Stop();
        bigBiteParticle->Play();
    }
}

void UIManager::BiteLandedAt(engine::Vector2 canvasPoint)
{
    if (m_elementsAnimator)
        m_elementsAnimator->BiteLandedAt(canvasPoint);
}

void UIManager::DeployCoins(float goldAmounth, int goldAmounthDecimals, bool boss, bool offline)
{
    if (auto* audio = AudioManager::Instance)
        audio->PlaySound(audio->rewardDrop);
    float g = goldAmounth;
    int e = goldAmounthDecimals;
    int n;
    // Boss and offline rewards use 15 coins, or one per whole Koin when there are fewer: 7.9 gives
    // 7 coins.
    if (boss || offline)
        n = (e == 0 && g < 15) ? static_cast<int>(g) : 15;
    else if (g == 1 && e == 0)
        n = 1;
    else if (g >= 10 || e >= 1)
        n = engine::Random::Range(2, 5);
    else
        n = 2;
    if (g < 10 && e >= 1) {
        g *= 1000;
        e -= 1;
    }
    // Only a boss or offline reward can get here with no coins; returning now also avoids dividing
    // by zero below.
    if (n < 1)
        return; // less than one Koin: no coin and nothing credited
    float per = std::floor(g / static_cast<float>(n));
    if (e >= 1 && per <= 9) {
        // Too few Koins per coin at this exponent: carry them at a lower one.
        do {
            // Value and exponent move together so the sum is unchanged. A boss reward of 20 with
            // exponent 1 gives 1 per coin, which becomes 1000 at exponent 0; fourteen coins carry
            // 1000 and the last carries 6000.
            e -= 1;
            per *= 1000;
            g *= 1000;
        } while (e > 0 && per < 10);
    }
    const float last = per + (g - per * static_cast<float>(n));
    auto* pooler = ObjectPooler::Instance;
    if (!pooler || !m_elementsAnimator) {
        // Uses the amount as it was passed in, since g and e may have been rescaled by now.
        AddCoins(goldAmounth, goldAmounthDecimals); // no coins to show: credit at once
        return;
    }
    int waiting = 0;
    for (int i = 0; i < n; ++i) {
        auto* coin = pooler->SpawnFromPool(2, { 0, 0 }, 0, true, true);
        if (!coin)
            continue;
        float table = 0;
        // The first coins, up to index n / 2, get values rising by 0.5, and the others get 0. With
        // 15 coins the first eight run from 0.5 to 4. Offline coins all get 0. Counting spawned
        // coins instead of using i keeps the steps even when a coin could not be spawned.
        if (i <= n / 2 && !offline) {
            waiting += 1;
            table = 0.5f * static_cast<float>(waiting);
        }
        m_elementsAnimator->AddCoin(coin, table, i == n - 1 ? last : per, e);
    }
}

void UIManager::DeployDiamonds(int amount, int numbOfDiamonds)
{
    auto* pooler = ObjectPooler::Instance;
    // A count below 1 is credited directly too, which keeps the division below valid.
    if (!pooler || !m_elementsAnimator || numbOfDiamonds < 1) {
        AddDiamonds(amount); // no Jewels to show: credit at once
        return;
    }
    const int per = amount / numbOfDiamonds;
    for (int c = 1; c <= numbOfDiamonds; ++c) {
        auto* jewel = pooler->SpawnFromPool(5, { 0, 0 }, 0, true, true);
        if (!jewel)
            continue;
        // The last Jewel takes what the integer division left over: 10 over 3 Jewels gives 3, 3
        // and 4.
        const int value = c == numbOfDiamonds ? per + (amount - per * numbOfDiamonds) : per;
        m_elementsAnimator->AddDiamond(jewel, static_cast<float>(c) * 0.15f, value);
    }
    if (jewlsAnim)
        jewlsAnim->SetTrigger("Enter");
}

// The player owns the Koin total, so the HUD passes the amount on instead of changing a number
// itself.
void UIManager::AddCoins(float coins, int coinsDecimals)
{
    if (auto* player = engine::Required(PlayerScript::Instance))
        player->AddCoins(coins, coinsDecimals);
}

// Unlike Koins, Jewels are credited straight into the save record. The record is changed first, so
// that both the save and the counters see the new total.
void UIManager::AddDiamonds(int amount)
{
    auto& record = saveManager->State();
    record.jewls = RecordRepair::Raised(record.jewls, amount, RecordRepair::JewelCeiling);
    saveManager->SaveGame(false);
    if (addingJewelsNumbText)
        addingJewelsNumbText->SetText("+" + std::to_string(amount));
    if (auto* audio = AudioManager::Instance)
        audio->PlaySound(audio->jewlsAdding);
    Trigger(jewlsAnim, "Add");
    UpdateJewls(record.jewls, record.jewls, false);
}

bool UIManager::RandomValue(float percent) const
{
    // The draw is the millisecond part of the clock, compared in tenths of a percent: 25 passes
    // for 0 to 250, and 100 passes for every value.
    return static_cast<float>(engine::Clock::Now().Millisecond()) <= percent * 10.0f;
}

// The canvas's own visibility decides between opening and closing, so there is no separate flag to
// keep in step. Opening stops game time and pauses the player, and closing has to undo both.
// Without a canvas it returns before touching time, because there would be no screen to close to
// start it again.
void UIManager::CustomizationScreen()
{
    if (!customizeCanvas)
        return;
    auto* audio = AudioManager::Instance;
    auto* player = PlayerScript::Instance;
    if (customizeCanvas->ActiveSelf()) {
        engine::Time::SetTimeScale(1);
        customizeCanvas->SetActive(false);
        if (audio)
            audio->AdvanceReturnButton(false);
        if (player)
            player->Pause(false);
        if (auto* insight = InsightManager::Instance)
            insight->CustomizationScreen();
        return;
    }
    engine::Time::SetTimeScale(0);
    customizeCanvas->SetActive(true);
    if (auto* closet = CustomizationScript::Instance)
        closet->TurnOn();
    if (audio)
        audio->AdvanceReturnButton(true);
    if (player)
        player->Pause(true);
    if (audio)
        audio->Eating(false);
}
