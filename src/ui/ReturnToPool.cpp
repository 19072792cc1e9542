/*
 * Hands a pooled object back when its animation's event fires, looking the pooler up on first use
 * and skipping an object that is already inactive.
 */
#include "ui/ReturnToPool.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "ui/ObjectPooler.h"

void ReturnToPool::Awake()
{
    // Each copy answers its own animation's event.
    if (auto* animator = gameObject().GetComponent<engine::Animator>())
        animator->BindEvent("Return", [this] { Return(); });
}

void ReturnToPool::Return()
{
    if (!objPooler)
        objPooler = ObjectPooler::Instance;
    if (objPooler && gameObject().ActiveSelf())
        objPooler->ReturnToPool(poolNumber, &gameObject());
}
