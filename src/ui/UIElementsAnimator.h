#pragma once

#include "core/numbers/BigNumber.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Vector2.h"
#include "ui/FifoRing.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

// Moves the flying rewards and the damage numbers along their curves, frame by
// frame: coins and Jewels burst out of the meal, hop onto the table, lie there a
// moment and fly to their counters; Koins are credited as a coin leaves the table,
// Jewels when they arrive. Records are reused through free queues, so once enough
// exist for the busiest moment nothing is created while playing.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: AudioManager, ObjectPooler, SaveManager, UIManager.
class UIElementsAnimator : public engine::Behaviour {
public:
    static UIElementsAnimator* Instance;

    // Scene references.
    engine::GameObject* mainCoinTrans = nullptr;      // the Koins counter icon
    engine::GameObject* jewelsCounterTrans = nullptr; // the Jewels counter icon
    engine::GameObject* foodTrans = nullptr;          // the meal picture
    engine::GameObject* coinSpawner = nullptr;        // where coins and Jewels burst from; (middle, 900) without one
    engine::GameObject* mainCanvas = nullptr;         // the layer they fly on
    // Where damage numbers may show: over the meal, below its health bar and clear of
    // the buttons beside it.
    engine::GameObject* numbersArea = nullptr;
    // Buttons that may show inside that area (the Mega Meal's): no number rises over them.
    std::vector<engine::GameObject*> numbersKeepOff;

    // A damage number rises this far and fades out over its life.
    static constexpr float NumberRise = 170, NumberDrift = 30, NumberSeconds = 1.0f, NumberFadeFrom = 0.25f;
    // The width an amount takes at the numbers' size, about, for their box.
    static constexpr float NumberCharWidth = 42, NumberRim = 12;
    // More numbers bright at once than fit apart in the area (taps no hand makes).
    static constexpr int MaxNumbersApart = 24;

    struct Coin {
        engine::GameObject* trans = nullptr;
        engine::Button* btn = nullptr;
        engine::Vector2 start, middlePoint, finalDestination;
        int orderNumber = 0;
        float time = 1, timeMultiplier = 1, timeInAir = 0, timeOnTable = 0;
        int phaze = 5; // 0 bursting, 1 hopping, 2 on the table, 3 collecting, 4 flying home, 5 free
        float value = 0;
        int valueDecimals = 0;
    };
    struct Diamond {
        engine::GameObject* trans = nullptr;
        engine::Vector2 start, middlePoint, finalDestination;
        int orderNumber = 0;
        float time = 1, timeMultiplier = 1, timeInAir = 0, timeOnTable = 0;
        int phaze = 5;
        int value = 0;
    };
    struct DamageNumber {
        engine::GameObject* trans = nullptr;
        engine::Text* text = nullptr;
        engine::Vector2 start, middlePoint, finalDestination;
        int orderNumber = 0;
        float time = 1, timeMultiplier = 1, timeInAir = 0;
        int phaze = 2; // 0 floating, 1 resting, 2 finished
    };

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AddCoin(engine::GameObject* coinCLone, float timeTable, float amount, int amountDecimals);
    void AddDiamond(engine::GameObject* diamonClone, float timeTable, int amount);
    void AddDamageNumber(engine::GameObject* damageNumbClone, std::string_view amount);
    // The canvas point the next damage number starts from; used once.
    void BiteLandedAt(engine::Vector2 canvasPoint);
    void CollectCoin(Coin& coin);
    void CollectDiamond(Diamond& diamond);
    void CollectCoinByClicking(Coin& coin);
    void UpdateCoins();
    void UpdateDamageNumbs();
    void UpdateDiamond();

    const std::vector<Coin>& coinRecords() const { return coins; }
    const std::vector<Diamond>& diamondRecords() const { return diamonds; }
    const std::vector<DamageNumber>& damageNumbs() const { return m_damageNumbers; }
    int CoinsInFlight() const;
    // The Koins of the coins not yet off the table and the Jewels not yet at their
    // counter, added to `koins`/`koinsDecimals` and `jewels`.
    void Uncredited(BigNumberCalculator& numbers, float& koins, int& koinsDecimals, int& jewels) const;

    engine::Vector2 screenMiddle { 540, 960 };
    float screenWidth = 1080, screenHeight = 1920;

private:
    // The paths are in the layer's own space, with its lower-left corner at (0, 0):
    // on a screen wider than the design the layer (the design's column) does not
    // start at the screen's edge.
    void Place(engine::GameObject* object, engine::Vector2 point) const;
    engine::Vector2 Where(const engine::GameObject* object) const;
    engine::Vector2 LayerOrigin() const;
    mutable engine::Vector2 m_layerOrigin {};
    mutable std::int64_t m_layerOriginFrame = -1;
    // While Update moves the coins and numbers: the layer's map from the canvas and
    // its rectangle, worked out once for all of them (nothing it does moves the layer).
    bool m_layerMapReady = false;
    engine::Affine m_layerFromCanvas {};
    engine::CanvasRect m_layerRect {};

    template <class Record>
    static engine::Vector2 Bezier(const Record& record);
    template <class Record>
    void StartOnTable(Record& record, float timeTable);
    template <class Record>
    void Hop(Record& record);
    template <class Record>
    void SendHome(Record& record, engine::GameObject* counter);

    // Where a new number starts: near `wanted`, inside the numbers' area, at the
    // place of a few drawn that lies farthest from the numbers still bright.
    engine::Vector2 NumberStart(engine::Vector2 wanted, engine::Vector2 size) const;
    bool m_biteKnown = false;
    engine::Vector2 m_bitePoint {};

    std::vector<Coin> coins;
    std::vector<Diamond> diamonds;
    std::vector<DamageNumber> m_damageNumbers;
    FifoRing<int> coinsQueue, jewelQueue, damageQueue;
    int coinOrderNumber = 0, jewelOrderNumber = 0, damageOrderNumber = 0;
};
