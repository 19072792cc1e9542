/*
 * Finds the figure's Animator when enabled, then on re-entry fires its "In" trigger and has
 * UIManager change that side's helper.
 */
#include "economy/HelperScript.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Required.h"
#include "ui/UIManager.h"

void HelperScript::OnEnable()
{
    if (!anim)
        anim = gameObject().GetComponent<engine::Animator>();
}

void HelperScript::EnterTheScreen()
{
    if (anim)
        anim->SetTrigger("In");
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->ChangeHelper(left);
}
