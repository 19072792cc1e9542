/*
 * Restarts the burst at each activation and hands the object back when its animation reports the
 * end.
 */
#include "ui/HitScript.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "ui/ObjectPooler.h"

void HitScript::Awake()
{
    if (auto* animator = gameObject().GetComponent<engine::Animator>())
        animator->BindEvent("Return", [this] { ReturnToPool(); });
}

void HitScript::OnEnable()
{
    if (!objectPooler)
        objectPooler = ObjectPooler::Instance;
    if (auto* animator = gameObject().GetComponent<engine::Animator>())
        animator->Play("Hit");
}

void HitScript::ReturnToPool()
{
    if (!objectPooler)
        objectPooler = ObjectPooler::Instance;
    // The active check keeps a second "Return" from queueing the same object twice.
    if (objectPooler && gameObject().ActiveSelf())
        objectPooler->ReturnToPool(PoolNumber, &gameObject());
}
