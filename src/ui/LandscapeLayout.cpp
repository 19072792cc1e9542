#include "ui/LandscapeLayout.h"

#include "core/PanelsScript.h"
#include "engine/Animator.h"
#include "engine/Backend.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "ui/BottomMenuView.h"
#include "ui/CoverScreen.h"

#include <algorithm>

using engine::CanvasHeight;
using engine::CanvasWidth;

LandscapeLayout::Geometry LandscapeLayout::Measure(float canvasWidth, float canvasHeight, float menuHeight, float topBarBottom)
{
    Geometry at;
    // Beside the design there must be room for the menu at the design's own width.
    const float room = canvasWidth - CanvasWidth - 3 * Margin;
    if (room < CanvasWidth || menuHeight <= 0)
        return at;
    at.beside = true;
    // Under the counters' bar, the menu as large as the room allows, within bounds.
    const float roomHeight = std::min(canvasHeight, topBarBottom) - 2 * Margin;
    at.menuScale = std::clamp(std::min(room / MinMenuWidth, roomHeight / menuHeight), 1.0f, MaxMenuScale);
    at.menuWidth = std::min(room / at.menuScale, MaxMenuWidth);
    const float width = at.menuWidth * at.menuScale, height = menuHeight * at.menuScale;
    const float left = canvasWidth - Margin - width;
    at.menu = { left, Margin + std::max(0.0f, roomHeight - height) / 2, width, height };
    at.gameSide = { 0, 0, left, canvasHeight };
    // The design in the middle of the table's side, at least a margin from the menu.
    at.designLeft = std::min(left / 2 - CanvasWidth / 2, left - Margin - CanvasWidth);
    at.designLeft = std::max(at.designLeft, 0.0f);
    return at;
}

void LandscapeLayout::Keep(engine::GameObject* object)
{
    if (object)
        m_scene.push_back({ object, object->Rect() });
}

void LandscapeLayout::Start()
{
    for (engine::GameObject* object : { design, topBar, menu })
        Keep(object);
    for (const auto* list : { &topBarRightEnd, &menuWide, &menuCentred, &tabs, &gameSideCovers, &screenCentred })
        for (engine::GameObject* object : *list)
            Keep(object);
    if (table)
        for (const auto& child : table->Children())
            if (child->Rect().anchorMin == child->Rect().anchorMax) {
                Keep(child.get());
                m_onTable.push_back({ child.get(), child->Rect() });
            }
    m_started = true;
    Fit();
}

void LandscapeLayout::Update()
{
    if (m_started && m_fittedFor != engine::Screen::generation())
        Fit();
}

void LandscapeLayout::Fit()
{
    m_fittedFor = engine::Screen::generation();
    // The scene's own layout first, so one fitting never builds on another; what an
    // animation adds on top stays as it is.
    for (const Kept& kept : m_scene) {
        auto& rect = kept.object->Rect();
        rect.anchorMin = kept.layout.anchorMin;
        rect.anchorMax = kept.layout.anchorMax;
        rect.anchoredPosition = kept.layout.anchoredPosition;
        rect.sizeDelta = kept.layout.sizeDelta;
        rect.pivot = kept.layout.pivot;
        rect.localScale = kept.layout.localScale;
        rect.rotation = kept.layout.rotation;
    }
    for (engine::GameObject* cover : gameSideCovers)
        if (auto* fit = cover->GetComponent<CoverScreen>())
            fit->enabled = true;
    const Geometry at = Measure(engine::Screen::canvasWidth(), engine::Screen::canvasHeight(), menuHeight, topBarBottom);
    for (engine::GameObject* object : notBeside)
        object->SetActive(!at.beside);
    if (at.beside)
        Apply(at);
    if (panels)
        panels->SetBottomMenuBeside(at.beside);
    if (menuView)
        menuView->Sync();
    for (engine::Animator* animator : besideAnimators)
        animator->SetBool("Beside", at.beside);
}

void LandscapeLayout::Apply(const Geometry& at)
{
    const float canvasWidth = engine::Screen::canvasWidth();
    // Everything below is placed in the design's units, from its bottom-left corner.
    if (design)
        design->Rect().anchoredPosition.x += at.designLeft - (canvasWidth - CanvasWidth) / 2;

    if (table) {
        // Its pivot sits on the design's middle; the table as wide as the screen now
        // starts at the screen's left edge instead of as far left of the design.
        auto& rect = table->Rect();
        rect.anchoredPosition.x = rect.Size().x * rect.pivot.x - (at.designLeft + CanvasWidth / 2);
        // A point of the table (its middle, its left end) now lies elsewhere than in
        // the scene, where its children were placed from: each goes back to where the
        // scene put it beside the design, as high above the table's top edge.
        const engine::CanvasRect now = rect.WorldRect(), origin = design ? design->Rect().WorldRect() : engine::CanvasRect {};
        const float topMoved = now.y + now.height - origin.y - (tableInDesign.y + tableInDesign.height);
        for (const Kept& child : m_onTable) {
            const engine::Vector2 anchor = child.layout.anchorMin;
            const engine::Vector2 scenePoint { tableInDesign.x + tableInDesign.width * anchor.x, tableInDesign.y + tableInDesign.height * anchor.y };
            const engine::Vector2 nowPoint { now.x - origin.x + now.width * anchor.x, now.y - origin.y + now.height * anchor.y };
            child.object->Rect().anchoredPosition = child.layout.anchoredPosition + scenePoint - nowPoint + engine::Vector2 { 0, topMoved };
        }
    }

    if (topBar) {
        auto& bar = topBar->Rect();
        const float inset = bar.anchoredPosition.x - bar.sizeDelta.x * bar.pivot.x;
        const float grown = canvasWidth - 2 * inset - bar.sizeDelta.x;
        bar.sizeDelta.x += grown;
        bar.anchoredPosition.x = -at.designLeft + inset + bar.sizeDelta.x * bar.pivot.x;
        for (engine::GameObject* object : topBarRightEnd)
            object->Rect().anchoredPosition.x += grown;
    }

    if (menu) {
        auto& rect = menu->Rect();
        rect.anchorMin = rect.anchorMax = { 0, 0 };
        rect.pivot = { 0, 0 };
        rect.anchoredPosition = { at.menu.x - at.designLeft, at.menu.y };
        rect.sizeDelta = { at.menuWidth, menuHeight };
        rect.localScale = { at.menuScale, at.menuScale };
    }
    // The menu's parts are laid out on the design's width; the menu is wider now.
    const float wider = at.menuWidth - CanvasWidth;
    for (engine::GameObject* object : menuWide) {
        object->Rect().sizeDelta.x += wider;
        object->Rect().anchoredPosition.x += wider / 2;
    }
    for (engine::GameObject* object : menuCentred)
        object->Rect().anchoredPosition.x += wider / 2;
    for (engine::GameObject* tab : tabs)
        tab->Rect().anchoredPosition.x *= at.menuWidth / CanvasWidth;

    // A panel over the game is a dialogue with the player: in the window's middle.
    for (engine::GameObject* object : screenCentred)
        object->Rect().anchoredPosition.x += canvasWidth / 2 - (at.designLeft + CanvasWidth / 2);

    for (engine::GameObject* cover : gameSideCovers) {
        if (auto* fit = cover->GetComponent<CoverScreen>())
            fit->enabled = false;
        auto& rect = cover->Rect();
        rect.anchorMin = rect.anchorMax = { 0, 0 };
        rect.pivot = { 0, 0 };
        rect.anchoredPosition = { at.gameSide.x - at.designLeft, at.gameSide.y };
        rect.sizeDelta = { at.gameSide.width, at.gameSide.height };
    }
}
