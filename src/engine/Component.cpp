/*
 * Links components to their object's rectangle and keeps the behaviour registry informed of
 * removals and order changes.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

RectTransform& Component::rectTransform() const { return owner_->Rect(); }

Behaviour::~Behaviour()
{
    if (slot_ != -1 && Engine::HasCurrent())
        Engine::Current().Behaviours().Remove(*this);
}

void Behaviour::SetUpdateOrder(int order)
{
    if (order == updateOrder_)
        return;
    updateOrder_ = order;
    // A pending behaviour needs no notice: Merge sorts it in by its order then.
    if (slot_ >= 0 && Engine::HasCurrent())
        Engine::Current().Behaviours().OrderChanged();
}

} // namespace engine
