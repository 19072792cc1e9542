#pragma once

#include "engine/Component.h"

namespace engine {

// Cuts everything under its object to the object's rectangle.
class Mask : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    bool ClipsChildren() const override { return true; }
};

} // namespace engine
