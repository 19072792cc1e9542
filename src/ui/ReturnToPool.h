#pragma once

#include "engine/Component.h"

class ObjectPooler;

// Lets a pooled object give itself back at the end of its own animation: the
// animation's "Return" event calls Return().
class ReturnToPool : public engine::Behaviour {
public:
    int poolNumber = 0; // scene data

    explicit ReturnToPool(int pool = 0)
        : poolNumber(pool) { }
    ReturnToPool(const ReturnToPool& other)
        : Behaviour(other)
        , poolNumber(other.poolNumber) { }
    std::unique_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

    void Awake() override;
    void Return();

private:
    ObjectPooler* objPooler = nullptr;
};
