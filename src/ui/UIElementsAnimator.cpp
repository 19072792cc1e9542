#include "ui/UIElementsAnimator.h"

#include "core/numbers/BigNumberFastPaths.h"
#include "core/save/SaveManager.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Required.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "services/AudioManager.h"
#include "ui/ObjectPooler.h"
#include "ui/UIManager.h"
#include "core/save/RecordRepair.h"

#include <algorithm>
#include <array>

UIElementsAnimator* UIElementsAnimator::Instance = nullptr;

namespace {

constexpr int DamagePool = 0;
constexpr int CoinPool = 2;
constexpr int JewelPool = 5;

// Without a pooler the object is merely hidden, so a finished reward still leaves the screen.
void GiveBack(int pool, engine::GameObject* object)
{
    if (auto* pooler = ObjectPooler::Instance)
        pooler->ReturnToPool(pool, object);
    else
        object->SetActive(false);
}

} // namespace

void UIElementsAnimator::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    coins.reserve(64);
    diamonds.reserve(16);
    m_damageNumbers.reserve(64);
}

void UIElementsAnimator::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
    // Jewels still on their way when the scene goes (the Wish reloads it right after
    // five of them take off) are the player's all the same: credit them now.
    if (auto* save = engine::Required(SaveManager::Instance)) {
        for (auto& diamond : diamonds)
            if (diamond.phaze <= 4) {
                save->State().jewls = RecordRepair::Raised(save->State().jewls, diamond.value, RecordRepair::JewelCeiling);
                diamond.phaze = 5;
            }
    }
}

void UIElementsAnimator::Start()
{
    // Without a layer the header's 1080 x 1920 defaults stay, with the middle at (540, 960).
    if (mainCanvas) {
        const auto rect = mainCanvas->Rect().WorldRect();
        screenWidth = rect.width;
        screenHeight = rect.height;
        screenMiddle = { screenWidth / 2, screenHeight / 2 };
    }
}

void UIElementsAnimator::Update()
{
    if (mainCanvas) {
        const engine::Affine toCanvas = mainCanvas->Rect().LocalToWorld();
        // A layer scaled to nothing places nothing: SetPosition says so itself.
        m_layerMapReady = toCanvas.Determinant() != 0;
        m_layerFromCanvas = toCanvas.Inverse();
        m_layerRect = mainCanvas->Rect().LocalRect();
    }
    UpdateCoins();
    UpdateDamageNumbs();
    UpdateDiamond();
    m_layerMapReady = false;
}

engine::Vector2 UIElementsAnimator::LayerOrigin() const
{
    if (!mainCanvas)
        return {};
    // Every coin and number on the move asks for this corner every frame, and it only
    // moves when the screen changes shape: worked out once a frame.
    const std::int64_t frame = engine::Time::frameCount();
    if (frame != m_layerOriginFrame) {
        const auto rect = mainCanvas->Rect().WorldRect();
        m_layerOrigin = { rect.x, rect.y };
        m_layerOriginFrame = frame;
    }
    return m_layerOrigin;
}

// Inline: every coin and number on the move is placed every frame.
[[gnu::always_inline]] inline void UIElementsAnimator::Place(engine::GameObject* object, engine::Vector2 point) const
{
    if (m_layerMapReady && object->Parent() == mainCanvas)
        object->Rect().SetPosition(LayerOrigin() + point, m_layerFromCanvas, m_layerRect);
    else
        object->Rect().SetPosition(LayerOrigin() + point);
}

// The reverse of Place: turns an object's position into the layer space the curves use.
engine::Vector2 UIElementsAnimator::Where(const engine::GameObject* object) const
{
    return object->Rect().position() - LayerOrigin();
}

// Quadratic curve by repeated interpolation: a runs from start to middlePoint, b from middlePoint
// to finalDestination, and the result runs from a to b. For x values 0, 100, 100 at p = 0.5, a is
// 50, b is 100 and the result 75. Clamping p puts a late frame exactly on the end point.
template <class Record>
engine::Vector2 UIElementsAnimator::Bezier(const Record& r)
{
    const float p = std::clamp(r.timeInAir * r.timeMultiplier, 0.0f, 1.0f);
    const engine::Vector2 a = r.start + (r.middlePoint - r.start) * p;
    const engine::Vector2 b = r.middlePoint + (r.finalDestination - r.middlePoint) * p;
    return a + (b - a) * p;
}

template <class Record>
void UIElementsAnimator::StartOnTable(Record& r, float timeTable)
{
    float landingX;
    if (engine::Random::Value() < 0.5f)
        landingX = engine::Random::Range(200.0f, screenMiddle.x - 200.0f);
    else
        landingX = engine::Random::Range(screenMiddle.x + 200.0f, screenWidth - 150.0f);
    const float landingY = static_cast<float>(engine::Random::Range(650, 750));
    r.finalDestination = { landingX, landingY };
    r.start = coinSpawner ? Where(coinSpawner) : engine::Vector2 { screenMiddle.x, 900 };
    r.middlePoint = { screenMiddle.x + (landingX - screenMiddle.x) * 0.5f, static_cast<float>(engine::Random::Range(1500, 1700)) };
    r.time = engine::Random::Range(0.4f, 0.6f);
    r.timeMultiplier = 1.0f / r.time;
    r.timeInAir = 0;
    r.phaze = 0;
    r.timeOnTable = timeTable;
    r.trans->Rect().localScale = { 1, 1 };
    Place(r.trans, r.start);
    r.trans->SetAsLastSibling();
}

// A short second curve away from the middle. With the middle at 540, a landing at x = 300 hops to
// 200 by way of a control point at 250, 50 higher. The multiplier 5 is 1 / 0.2 and must change
// with the time.
template <class Record>
void UIElementsAnimator::Hop(Record& r)
{
    r.phaze = 1;
    r.timeInAir = 0;
    r.time = 0.2f;
    r.timeMultiplier = 5;
    // Copied because finalDestination is overwritten before middlePoint is worked out from the
    // landing.
    const engine::Vector2 landing = r.finalDestination;
    r.start = landing;
    const float direction = landing.x > screenMiddle.x ? 1.0f : -1.0f;
    r.finalDestination = { landing.x + 100 * direction, landing.y };
    r.middlePoint = { landing.x + 50 * direction, landing.y + 50 };
}

// Starts the last flight from wherever the object is now. The control point may lie up to 400
// outside the layer, so paths vary widely. The counter's position is read once, and a missing
// counter means the top middle of the layer.
template <class Record>
void UIElementsAnimator::SendHome(Record& r, engine::GameObject* counter)
{
    r.phaze = 4;
    r.trans->Rect().localScale = { 0.7f, 0.7f };
    r.start = Where(r.trans);
    r.finalDestination = counter ? Where(counter) : engine::Vector2 { screenMiddle.x, screenHeight };
    r.middlePoint = { engine::Random::Range(-400.0f, screenWidth + 400.0f), engine::Random::Range(-400.0f, screenHeight + 400.0f) };
    r.timeInAir = 0;
    r.time = engine::Random::Range(0.5f, 0.8f);
    r.timeMultiplier = 1.0f / r.time;
}

void UIElementsAnimator::AddCoin(engine::GameObject* coinCLone, float timeTable, float amount, int amountDecimals)
{
    // The order number advances only when no index is free, keeping it equal to coins.size()
    // between calls; k therefore equals the size exactly when a record must be appended.
    const int k = coinsQueue.empty() ? coinOrderNumber++ : coinsQueue.Pop();
    if (k == static_cast<int>(coins.size())) {
        Coin record;
        record.orderNumber = k;
        coins.push_back(record);
    }
    // Taken after push_back, which may reallocate the vector and would leave an earlier reference
    // dangling.
    auto& coin = coins[static_cast<std::size_t>(k)];
    if (coin.trans != coinCLone) {
        // A new record, or an object the pool handed out in another order: bind its button to this record.
        coin.trans = coinCLone;
        coin.btn = coinCLone->GetComponent<engine::Button>();
        // Captures the index rather than the record's address, since the vector can move its
        // records as it grows.
        if (coin.btn)
            coin.btn->onClick = [this, k] { CollectCoinByClicking(coins[static_cast<std::size_t>(k)]); };
    }
    // Off until the coin lies on the table; UpdateCoins turns it on at phase 2.
    if (coin.btn)
        coin.btn->interactable = false;
    StartOnTable(coin, timeTable);
    coin.value = amount;
    coin.valueDecimals = amountDecimals;
}

// Takes an index the same way as AddCoin, but there is no button to bind, so the object is simply
// stored each time.
void UIElementsAnimator::AddDiamond(engine::GameObject* diamonClone, float timeTable, int amount)
{
    const int k = jewelQueue.empty() ? jewelOrderNumber++ : jewelQueue.Pop();
    if (k == static_cast<int>(diamonds.size())) {
        Diamond record;
        record.orderNumber = k;
        diamonds.push_back(record);
    }
    auto& diamond = diamonds[static_cast<std::size_t>(k)];
    diamond.trans = diamonClone;
    StartOnTable(diamond, timeTable);
    diamond.value = amount;
}

void UIElementsAnimator::AddDamageNumber(engine::GameObject* damageNumbClone, std::string_view amount)
{
    const int k = damageQueue.empty() ? damageOrderNumber++ : damageQueue.Pop();
    if (k == static_cast<int>(m_damageNumbers.size())) {
        DamageNumber record;
        record.orderNumber = k;
        m_damageNumbers.push_back(record);
    }
    auto& number = m_damageNumbers[static_cast<std::size_t>(k)];
    if (number.trans != damageNumbClone) {
        number.trans = damageNumbClone;
        number.text = damageNumbClone->GetComponentInChildren<engine::Text>();
    }
    // From where the bite landed (over the meal for a bite with no touch), rising a
    // little with a slight drift, apart from the numbers still bright.
    const engine::Vector2 wanted = m_biteKnown ? m_bitePoint - LayerOrigin() : (foodTrans ? Where(foodTrans) : screenMiddle);
    m_biteKnown = false;
    // The box fits the amount, so a short number keeps no room from the others.
    number.trans->Rect().sizeDelta.x = NumberCharWidth * static_cast<float>(amount.size()) + 2 * NumberRim;
    number.start = NumberStart(wanted, number.trans->Rect().Size());
    const float drift = engine::Random::Range(-NumberDrift, NumberDrift);
    number.finalDestination = number.start + engine::Vector2 { drift, NumberRise };
    // Near the end of its rise at the middle of its life: it slows as it fades.
    number.middlePoint = number.start + engine::Vector2 { drift * 0.5f, NumberRise * 0.9f };
    number.time = NumberSeconds;
    number.timeMultiplier = 1 / NumberSeconds;
    number.timeInAir = 0;
    number.phaze = 0;
    Place(number.trans, number.start);
    number.trans->SetAlpha(1);
    number.trans->SetAsLastSibling();
    if (number.text)
        number.text->SetText(amount);
}

void UIElementsAnimator::BiteLandedAt(engine::Vector2 canvasPoint)
{
    m_bitePoint = canvasPoint;
    m_biteKnown = true;
}

engine::Vector2 UIElementsAnimator::NumberStart(engine::Vector2 wanted, engine::Vector2 size) const
{
    // The area in the layer's space; the whole rise stays inside it.
    float left = 0, bottom = 0, right = screenWidth, top = screenHeight;
    if (numbersArea) {
        const auto area = numbersArea->Rect().WorldRect();
        const engine::Vector2 origin = LayerOrigin();
        left = area.x - origin.x;
        bottom = area.y - origin.y;
        right = left + area.width;
        top = bottom + area.height;
    }
    auto inside = [&](engine::Vector2 p) {
        const float x0 = left + size.x / 2 + NumberDrift, x1 = right - size.x / 2 - NumberDrift;
        const float y0 = bottom + size.y / 2, y1 = top - size.y / 2 - NumberRise;
        return engine::Vector2 { x0 < x1 ? std::clamp(p.x, x0, x1) : (left + right) / 2, y0 < y1 ? std::clamp(p.y, y0, y1) : y0 };
    };
    // How near the new number comes to one still bright, over the time both are, in
    // number sizes (so one beside another counts as far as one above it): a young
    // number rises faster than an older one and may catch it up. The bright numbers'
    // paths and the new one's rise are sampled once; each place tried only shifts the rise.
    const float brightFor = NumberSeconds * (NumberFadeFrom + (1 - NumberFadeFrom) / 2);
    struct Sample {
        engine::Vector2 other, rise;
    };
    std::array<Sample, (MaxNumbersApart + 1) * 12> samples;
    std::size_t sampled = 0;
    int bright = 0;
    DamageNumber fresh;
    fresh.middlePoint = engine::Vector2 { 0, NumberRise * 0.9f };
    fresh.finalDestination = engine::Vector2 { 0, NumberRise };
    fresh.time = NumberSeconds;
    fresh.timeMultiplier = 1 / NumberSeconds;
    for (const auto& other : m_damageNumbers) {
        if (other.phaze != 0 || other.timeInAir > brightFor)
            continue;
        ++bright;
        DamageNumber later = other;
        for (float ahead = 0; later.timeInAir <= brightFor && sampled < samples.size(); ahead += 0.1f, later.timeInAir += 0.1f) {
            fresh.timeInAir = ahead;
            samples[sampled++] = { Bezier(later), Bezier(fresh) };
        }
    }
    auto room = [&](engine::Vector2 p) {
        float nearest = 1e9f;
        for (std::size_t i = 0; i < sampled; ++i) {
            const engine::Vector2 mine = p + samples[i].rise;
            const float dx = (samples[i].other.x - mine.x) / std::max(1.0f, size.x), dy = (samples[i].other.y - mine.y) / std::max(1.0f, size.y);
            nearest = std::min(nearest, dx * dx + dy * dy);
        }
        return nearest;
    };
    // A rise that would cross a button shown in the area is no place at all.
    auto clear = [&](engine::Vector2 p) {
        const engine::Vector2 origin = LayerOrigin();
        for (const engine::GameObject* button : numbersKeepOff) {
            if (!button || !button->ActiveInHierarchy())
                continue;
            const auto r = button->Rect().WorldRect();
            const float x0 = r.x - origin.x, y0 = r.y - origin.y;
            if (p.x + size.x / 2 > x0 && p.x - size.x / 2 < x0 + r.width && p.y + size.y / 2 + NumberRise > y0
                && p.y - size.y / 2 < y0 + r.height)
                return false;
        }
        return true;
    };
    auto score = [&](engine::Vector2 p) { return clear(p) ? room(p) : -1.0f; };
    // The place asked for when it is clear, else the clear place nearest to it on a
    // grid over the area (half a number apart), else the one with the most room.
    constexpr float Clear = 1.0f;
    engine::Vector2 best = inside(wanted);
    // Bites dealt faster than a hand can (many in one frame) leave no clear place to
    // find: those numbers take the bite's place, and the search stays cheap.
    if (bright > MaxNumbersApart)
        return best;
    float bestRoom = score(best);
    if (bestRoom < Clear) {
        float bestDistance = 1e18f;
        const float stepX = std::max(8.0f, size.x / 2), stepY = std::max(8.0f, size.y / 2);
        for (float y = bottom; y <= top; y += stepY)
            for (float x = left; x <= right; x += stepX) {
                const engine::Vector2 p = inside({ x, y });
                const float r = std::min(score(p), Clear);
                const float distance = (p.x - wanted.x) * (p.x - wanted.x) + (p.y - wanted.y) * (p.y - wanted.y);
                if (r > bestRoom || (r == bestRoom && distance < bestDistance)) {
                    best = p;
                    bestRoom = r;
                    bestDistance = distance;
                }
            }
    }
    // Every place tried crosses a button: the middle of the area's lower part.
    if (bestRoom < 0)
        best = inside({ (left + right) / 2, bottom });
    return best;
}

void UIElementsAnimator::CollectCoin(Coin& coin)
{
    // Koins count as soon as a coin leaves the table, not when it reaches the counter.
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->AddCoins(coin.value, coin.valueDecimals);
    if (coin.btn)
        coin.btn->interactable = false;
    SendHome(coin, mainCoinTrans);
}

void UIElementsAnimator::CollectDiamond(Diamond& diamond) { SendHome(diamond, jewelsCounterTrans); }

void UIElementsAnimator::CollectCoinByClicking(Coin& coin)
{
    // Only a coin lying on the table accepts a tap. One already collecting or flying home is
    // ignored, which prevents a second credit.
    if (coin.phaze != 2)
        return;
    if (auto* audio = AudioManager::Instance)
        audio->PlaySound(audio->coinCollection);
    CollectCoin(coin);
}

// One phase step at most per coin and frame: a coin whose table time runs out is set to 3 now and
// collected on the next frame. Free records stay in the vector and are skipped.
void UIElementsAnimator::UpdateCoins()
{
    const float dt = engine::Time::deltaTime();
    for (auto& coin : coins) {
        if (coin.phaze > 4)
            continue;
        coin.timeInAir += dt;
        switch (coin.phaze) {
        case 0:
            Place(coin.trans, Bezier(coin));
            if (coin.timeInAir >= coin.time)
                Hop(coin);
            break;
        case 1:
            Place(coin.trans, Bezier(coin));
            if (coin.timeInAir >= coin.time) {
                // With no table time the coin goes straight to collecting and never becomes
                // tappable.
                if (coin.timeOnTable > 0) {
                    coin.phaze = 2;
                    if (coin.btn)
                        coin.btn->interactable = true;
                } else {
                    coin.phaze = 3;
                }
            }
            break;
        case 2:
            coin.timeOnTable -= dt;
            if (coin.timeOnTable <= 0)
                coin.phaze = 3;
            break;
        case 3:
            CollectCoin(coin);
            break;
        case 4:
            Place(coin.trans, Bezier(coin));
            if (coin.timeInAir >= coin.time) {
                coinsQueue.Push(coin.orderNumber);
                GiveBack(CoinPool, coin.trans);
                // A free record must no longer be moved, as the pool may hand its object to
                // another one.
                coin.phaze = 5;
            }
            break;
        default:
            break;
        }
    }
}

void UIElementsAnimator::UpdateDiamond()
{
    const float dt = engine::Time::deltaTime();
    for (auto& diamond : diamonds) {
        if (diamond.phaze > 4)
            continue;
        diamond.timeInAir += dt;
        switch (diamond.phaze) {
        case 0:
            Place(diamond.trans, Bezier(diamond));
            if (diamond.timeInAir >= diamond.time)
                Hop(diamond);
            break;
        case 1:
            Place(diamond.trans, Bezier(diamond));
            if (diamond.timeInAir >= diamond.time)
                diamond.phaze = 2; // Jewels cannot be tapped
            break;
        case 2:
            diamond.timeOnTable -= dt;
            if (diamond.timeOnTable <= 0)
                diamond.phaze = 3;
            break;
        case 3:
            CollectDiamond(diamond);
            break;
        case 4:
            Place(diamond.trans, Bezier(diamond));
            if (diamond.timeInAir >= diamond.time) {
                // Jewels count when they arrive.
                if (auto* ui = engine::Required(UIManager::Instance))
                    ui->AddDiamonds(diamond.value);
                jewelQueue.Push(diamond.orderNumber);
                GiveBack(JewelPool, diamond.trans);
                diamond.phaze = 5;
            }
            break;
        default:
            break;
        }
    }
}

void UIElementsAnimator::UpdateDamageNumbs()
{
    const float dt = engine::Time::deltaTime();
    for (auto& number : m_damageNumbers) {
        if (number.phaze > 1)
            continue;
        number.timeInAir += dt;
        if (number.timeInAir < number.time) {
            Place(number.trans, Bezier(number));
            const float age = number.timeInAir / number.time;
            number.trans->SetAlpha(age < NumberFadeFrom ? 1 : std::max(0.0f, 1 - (age - NumberFadeFrom) / (1 - NumberFadeFrom)));
        } else {
            // Faded out: nothing is left to rest on the screen.
            number.phaze = 2;
            damageQueue.Push(number.orderNumber);
            GiveBack(DamagePool, number.trans);
        }
    }
}

// Counts coins flying home too, although their Koins are already credited; Uncredited is the one
// that tells what is still owed.
int UIElementsAnimator::CoinsInFlight() const
{
    int count = 0;
    for (const auto& coin : coins)
        count += coin.phaze <= 4 ? 1 : 0;
    return count;
}

void UIElementsAnimator::Uncredited(BigNumberCalculator& numbers, float& koins, int& koinsDecimals, int& jewels) const
{
    // A coin is credited as it leaves the table (phase 3 to 4), a Jewel as it arrives.
    for (const auto& coin : coins)
        if (coin.phaze <= 3) {
            // Each sum feeds the next as a value and decimals pair, starting from the caller's own
            // amounts, so these must be set beforehand. The records stay unchanged and nothing is
            // collected.
            auto sum = numbers.AddOrSubtractNumbers(koins, static_cast<float>(koinsDecimals), coin.value,
                static_cast<float>(coin.valueDecimals), true, true);
            koins = sum[0];
            koinsDecimals = static_cast<int>(sum[1]);
        }
    for (const auto& diamond : diamonds)
        if (diamond.phaze <= 4)
            jewels += diamond.value;
}
