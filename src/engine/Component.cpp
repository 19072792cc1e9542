/*
 * Reaches the owner's rectangle for a component, and tells the running engine's registry when a
 * listed behaviour is destroyed or changes its order.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

RectTransform& Component::rectTransform() const { return m_owner->Rect(); }

Behaviour::~Behaviour()
{
    if (m_slot != -1 && Engine::HasCurrent())
        Engine::Current().Behaviours().Remove(*this);
}

void Behaviour::SetUpdateOrder(int order)
{
    // Setting the same order again does not mark the registry's list dirty.
    if (order == m_updateOrder)
        return;
    m_updateOrder = order;
    if (m_slot >= 0 && Engine::HasCurrent())
        Engine::Current().Behaviours().OrderChanged();
}

} // namespace engine
