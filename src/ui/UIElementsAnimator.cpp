#include "ui/UIElementsAnimator.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Time.h"

#include <algorithm>

UIElementsAnimator* UIElementsAnimator::Instance = nullptr;

void UIElementsAnimator::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    richText.reserve(64);
}

void UIElementsAnimator::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void UIElementsAnimator::Update() { UpdateDamageNumbs(); }

void UIElementsAnimator::PushFree(int index)
{
    damageQueue[(queueHead + queueCount) % damageQueue.size()] = index;
    ++queueCount;
}

int UIElementsAnimator::PopFree()
{
    int index = damageQueue[queueHead];
    queueHead = (queueHead + 1) % damageQueue.size();
    --queueCount;
    return index;
}

UIElementsAnimator::DamageNumber& UIElementsAnimator::NewRecord()
{
    int k = queueCount > 0 ? PopFree() : damageOrderNumber++;
    if (k == static_cast<int>(damageNumbers.size())) {
        DamageNumber record;
        record.trans = &engine::GameObject::Instantiate(*damageNumberTemplate, *layer);
        record.trans->SetActive(true);
        record.text = record.trans->GetComponentInChildren<engine::Text>();
        record.orderNumber = k;
        damageNumbers.push_back(record);
        // The ring holds one slot per record, so every finished record fits.
        std::vector<int> ring(damageNumbers.size());
        for (std::size_t i = 0; i < queueCount; ++i)
            ring[i] = damageQueue[(queueHead + i) % damageQueue.size()];
        damageQueue = std::move(ring);
        queueHead = 0;
    }
    return damageNumbers[static_cast<std::size_t>(k)];
}

void UIElementsAnimator::Prewarm(int count)
{
    damageNumbers.reserve(static_cast<std::size_t>(count));
    std::vector<int> made;
    for (int i = 0; i < count; ++i) {
        auto& record = NewRecord();
        record.trans->SetActive(false);
        made.push_back(record.orderNumber);
    }
    for (int index : made) {
        damageNumbers[static_cast<std::size_t>(index)].phaze = 2;
        PushFree(index);
    }
}

void UIElementsAnimator::AddDamageNumber(bool bigBite, std::string_view amount)
{
    if (!damageNumberTemplate || !layer)
        return;
    auto& number = NewRecord();
    number.trans->SetActive(true);
    number.trans->SetAsLastSibling();

    const float midX = screenWidth / 2;
    const float mealY = foodTrans ? foodTrans->Rect().position().y : screenHeight / 2;
    number.finalDestination = { engine::Random::Range(midX + 130, midX + 230), static_cast<float>(engine::Random::Range(650, 750)) };
    number.start = { midX - 100, mealY + 200 };
    number.middlePoint = { midX + (number.finalDestination.x - midX) * 0.5f, engine::Random::Range(mealY + 800, mealY + 900) };
    number.time = 1;
    number.timeMultiplier = 1;
    number.timeInAir = 0;
    number.phaze = 0;
    number.trans->Rect().SetPosition(number.start);
    if (number.text) {
        if (bigBite) {
            richText.assign("<b><color=#FF5722>");
            richText.append(amount);
            richText.append("</color></b>");
            number.text->SetText(richText);
        } else {
            number.text->SetText(amount);
        }
    }
}

engine::Vector2 UIElementsAnimator::Bezier(const DamageNumber& n)
{
    const float p = std::clamp(n.timeInAir * n.timeMultiplier, 0.0f, 1.0f);
    const engine::Vector2 a = n.start + (n.middlePoint - n.start) * p;
    const engine::Vector2 b = n.middlePoint + (n.finalDestination - n.middlePoint) * p;
    return a + (b - a) * p;
}

void UIElementsAnimator::UpdateDamageNumbs()
{
    const float dt = engine::Time::deltaTime();
    for (auto& number : damageNumbers) {
        if (number.phaze > 1)
            continue;
        number.timeInAir += dt;
        if (number.phaze == 0) {
            if (number.timeInAir < number.time) {
                number.trans->Rect().SetPosition(Bezier(number));
            } else {
                number.phaze = 1;
                number.timeInAir = 0;
                number.time = 1;
            }
        } else if (number.timeInAir > number.time) {
            number.phaze = 2;
            number.trans->SetActive(false);
            PushFree(number.orderNumber);
        }
    }
}
