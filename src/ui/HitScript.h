#pragma once

#include "engine/Component.h"

class ObjectPooler;

// The little burst where a tap hits the meal (pool 4): it plays its "Hit" animation
// each time it is handed out and gives itself back at the animation's "Return" event.
class HitScript : public engine::Behaviour {
public:
    static constexpr int PoolNumber = 4;

    std::unique_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
    void Awake() override;
    void OnEnable() override;
    void ReturnToPool();

private:
    ObjectPooler* objectPooler = nullptr;
};

// Marks the coin objects of the flying rewards; it has no data and no behaviour.
class CoinScript : public engine::Component {
public:
    std::unique_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};
