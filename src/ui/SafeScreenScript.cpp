/*
 * Copies the position of `mmTrans` to the button at the start and again whenever the screen's
 * generation number changes.
 */
#include "ui/SafeScreenScript.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

void SafeScreenScript::Start() { Place(); }

void SafeScreenScript::Update()
{
    if (m_placedFor != engine::Screen::generation())
        Place();
}

void SafeScreenScript::Place()
{
    // Noted before the null check, so a missing reference is logged once per screen change, not
    // every frame.
    m_placedFor = engine::Screen::generation();
    if (!mmTrans || !megaMealButtonTrans) {
        engine::Debug::LogWarning(!mmTrans ? "SafeScreenScript mmTrans is null" : "SafeScreenScript megaMealButtonTrans is null");
        return;
    }
    megaMealButtonTrans->Rect().SetPosition(mmTrans->Rect().position());
}
