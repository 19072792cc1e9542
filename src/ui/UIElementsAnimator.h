#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// Moves the numbers that float up from a bite along their curves, frame by frame.
// Records are reused through a free queue, so once enough exist for the busiest
// moment nothing is created while playing.
class UIElementsAnimator : public engine::Behaviour {
public:
    static UIElementsAnimator* Instance;

    // Scene references: the template of a damage number (with a Text inside), the
    // layer they fly on, and the meal picture they start from.
    const engine::GameObject* damageNumberTemplate = nullptr;
    engine::GameObject* layer = nullptr;
    engine::GameObject* foodTrans = nullptr;

    struct DamageNumber {
        engine::GameObject* trans = nullptr;
        engine::Text* text = nullptr;
        engine::Vector2 start, middlePoint, finalDestination;
        int orderNumber = 0;
        float time = 1, timeMultiplier = 1, timeInAir = 0;
        int phaze = 2; // 0 floating, 1 resting, 2 finished
    };

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // `amount` is the text to show; a big bite shows in bold and warmer colours.
    void AddDamageNumber(bool bigBite, std::string_view amount);
    void UpdateDamageNumbs();

    const std::vector<DamageNumber>& damageNumbs() const { return damageNumbers; }
    // Reserves records and objects for this many numbers in flight.
    void Prewarm(int count);

private:
    static engine::Vector2 Bezier(const DamageNumber& number);
    DamageNumber& NewRecord();

    std::vector<DamageNumber> damageNumbers;
    // Indexes of finished records, first in first out, as a ring over a vector
    // that grows only with the records.
    std::vector<int> damageQueue;
    std::size_t queueHead = 0, queueCount = 0;
    void PushFree(int index);
    int PopFree();
    int damageOrderNumber = 0;
    std::string richText;
    float screenWidth = 1080, screenHeight = 1920;
};
