#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class Text;
}
class ObjectPooler;

// A number that floats up from a pool and gives itself back at the end of its
// animation ("Return"): "-" and the value for a bite (pool 0), the value alone for a
// big bite (pool 3), otherwise "+" and the value (pool 1).
class FloatingNumber : public engine::Behaviour {
public:
    // Scene data.
    bool tapNumber = false;
    bool bigBite = false;
    std::string value;
    engine::Text* text = nullptr; // found among the children when not given

    std::unique_ptr<engine::Component> Clone() const override;
    void Awake() override;
    void OnEnable() override;
    void ReturnToPool();

    int PoolNumber() const { return tapNumber ? 0 : bigBite ? 3
                                                            : 1; }

private:
    ObjectPooler* objectPooler = nullptr;
    std::string m_shown;
};
