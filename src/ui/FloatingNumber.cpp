/*
 * Writes the signed value into the label each time the object is enabled, and hands the object
 * back to its pool when the animation raises "Return". The value and the two flags must therefore
 * be set before activation.
 */
#include "ui/FloatingNumber.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "ui/ObjectPooler.h"

std::unique_ptr<engine::Component> FloatingNumber::Clone() const
{
    auto copy = std::make_unique<FloatingNumber>(*this);
    copy->text = nullptr; // a copy finds the text of its own children
    return copy;
}

void FloatingNumber::Awake()
{
    if (auto* animator = gameObject().GetComponent<engine::Animator>())
        animator->BindEvent("Return", [this] { ReturnToPool(); });
}

void FloatingNumber::OnEnable()
{
    if (!objectPooler)
        objectPooler = ObjectPooler::Instance;
    if (!text)
        text = gameObject().GetComponentInChildren<engine::Text>();
    if (!text)
        return;
    // tapNumber is tested before bigBite, the same order PoolNumber uses, so sign and pool agree
    // when both are set.
    m_shown.assign(tapNumber ? "-" : bigBite ? ""
                                             : "+");
    m_shown.append(value);
    text->SetText(m_shown);
}

void FloatingNumber::ReturnToPool()
{
    if (!objectPooler)
        objectPooler = ObjectPooler::Instance;
    // An object already switched off is not handed back a second time.
    if (objectPooler && gameObject().ActiveSelf())
        objectPooler->ReturnToPool(PoolNumber(), &gameObject());
}
