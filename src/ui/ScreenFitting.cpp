#include "ui/ScreenFitting.h"

#include "engine/Backend.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "services/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace {

float Ratio(float height, float width) { return width > 0 ? height / width : 0; }

// Moves the lower-left corner of an object's anchors, keeping its edges' offsets
// from the anchors, as a scene editor does.
void SetLowerAnchor(engine::RectTransform& rect, engine::Vector2 anchorMin) { rect.anchorMin = anchorMin; }

// The offsets of the lower-left and upper-right corners along x, from their anchors.
void SetHorizontalInsets(engine::RectTransform& rect, float left, float right)
{
    // offsetMin.x = anchoredPosition.x - sizeDelta.x * pivot.x, offsetMax.x = anchoredPosition.x + sizeDelta.x * (1 - pivot.x)
    rect.sizeDelta.x = right - left;
    rect.anchoredPosition.x = left + rect.sizeDelta.x * rect.pivot.x;
}

} // namespace

void ResizeUIElements::Start()
{
    auto keep = [this](engine::GameObject* object) {
        if (!object)
            return;
        const auto& r = object->Rect();
        m_sceneLayout.push_back({ object, r.anchorMin, r.anchorMax, r.anchoredPosition, r.sizeDelta, r.pivot, r.localScale });
    };
    for (engine::GameObject* object : { background, table, canvas, player, enemy, foodMask, coinspawner, trainedPetBackground })
        keep(object);
    for (engine::GameObject* object : panelBackgrounds)
        keep(object);
    Fit();
}

void ResizeUIElements::Update()
{
    if (m_fittedFor != engine::Screen::generation())
        Fit();
}

void ResizeUIElements::Fit()
{
    m_fittedFor = engine::Screen::generation();
    for (const Kept& kept : m_sceneLayout) {
        auto& rect = kept.object->Rect();
        rect.anchorMin = kept.anchorMin;
        rect.anchorMax = kept.anchorMax;
        rect.anchoredPosition = kept.anchoredPosition;
        rect.sizeDelta = kept.sizeDelta;
        rect.pivot = kept.pivot;
        rect.localScale = kept.localScale;
    }
    height = static_cast<float>(engine::Screen::height());
    width = static_cast<float>(engine::Screen::width());
    const float r = Ratio(height, width);
    if (r > TallAbove)
        Resize(true);
    else if (r < WideBelow)
        Resize(false);
}

void ResizeUIElements::Resize(bool inWidth)
{
    if (!canvas) {
        engine::Debug::LogWarning("Resize canvas is null");
        return;
    }
    const engine::Vector2 size = canvas->Rect().Size();
    const float H = size.y, W = size.x;
    if (inWidth) {
        if (background) {
            background->Rect().SetHeight(H);
            background->Rect().SetWidth(H / 1920 * 1080);
        }
        if (table)
            table->Rect().SetWidth(H / 1920 * 1080);
        if (trainedPetBackground)
            trainedPetBackground->Rect().SetHeight(W / 1080 * 1024);
        return;
    }
    if (background) {
        background->Rect().SetHeight(W / 1080 * 1920);
        background->Rect().SetWidth(W);
    }
    if (table) {
        // The figures move down by the same amount on every wide screen, and the
        // table's place is the one that suits them on a 3:4 screen (a canvas 1440
        // wide): there its top edge lies under the meal and the squad member. Any
        // other width keeps that top edge and the table grows downwards, so a
        // window nearly as wide as the design or wider than tall has it too.
        auto& rect = table->Rect();
        const float tableHeight = rect.Size().y;
        const float height = tableHeight * W / 1080;
        const float threeByFourHeight = tableHeight * ThreeByFourWidth / 1080;
        const float threeByFourY = -520 - (ThreeByFourWidth - 1200);
        rect.SetHeight(height);
        rect.SetWidth(W);
        rect.anchoredPosition = { 0, threeByFourY + (1 - rect.pivot.y) * (threeByFourHeight - height) };
    }
    if (player) {
        player->Rect().localScale = { 0.85f, 0.85f };
        SetLowerAnchor(player->Rect(), { 0, -0.08f });
    }
    if (foodMask)
        foodMask->Rect().localScale = { 0.8f, 0.8f };
    if (enemy)
        SetLowerAnchor(enemy->Rect(), { 0.5f, -0.05f });
    if (coinspawner)
        SetLowerAnchor(coinspawner->Rect(), { 0, -0.06f });
    // They span the screen: in 150 from each of its sides, but never narrower than the
    // design, on which the panels' rows and cards stand; a screen only a little wider
    // than the design would otherwise leave them hanging past their background.
    const float inset = std::clamp((W - engine::CanvasWidth) / 2, 0.0f, PanelInset);
    for (engine::GameObject* back : panelBackgrounds)
        if (back)
            SetHorizontalInsets(back->Rect(), inset, -inset);
}

void ResizeSplashImage::Start()
{
    if (image)
        m_scenePicture = image->emoji;
    Fit();
}

void ResizeSplashImage::Update()
{
    if (m_fittedFor != engine::Screen::generation())
        Fit();
}

void ResizeSplashImage::Fit()
{
    m_fittedFor = engine::Screen::generation();
    if (!image) {
        engine::Debug::LogWarning("ResizeSplashImage image is null");
        return;
    }
    height = static_cast<float>(engine::Screen::height());
    width = static_cast<float>(engine::Screen::width());
    const float r = Ratio(height, width);
    if (r > ResizeUIElements::TallAbove)
        image->emoji = sprites[0];
    else if (r < ResizeUIElements::WideBelow)
        image->emoji = sprites[1];
    else
        image->emoji = m_scenePicture;
}

void MoveBackgroundInHierarchy::MoveBackground(int moveToPlace)
{
    static constexpr int Orders[4][4] = {
        // back to front, as indices into { background, pets, boost, characters }
        { 3, 2, 0, 1 },
        { 3, 1, 0, 2 },
        { 1, 2, 0, 3 },
        { 3, 2, 1, 0 },
    };
    if (moveToPlace < 0 || moveToPlace > 3)
        return;
    engine::GameObject* const layers[4] = { background, pets, boost, characters };
    for (engine::GameObject* layer : layers)
        if (!layer) {
            engine::Debug::LogWarning("MoveBackground a layer is null");
            return;
        }
    for (int place = 0; place < 4; ++place)
        layers[Orders[moveToPlace][place]]->SetSiblingIndex(place);
}

void AnimateBlur::Start()
{
    if (blurRenderer)
        m_fullAlpha = blurRenderer->color.a;
}

void AnimateBlur::Update()
{
    if (!blurRenderer)
        return;
    const float strength = std::clamp(blurSize / FullSize, 0.0f, 1.0f);
    blurRenderer->color.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(m_fullAlpha) * strength));
}

void AnimateBlur::PlayStarSound()
{
    if (auto* audio = AudioManager::Instance)
        audio->PlaySound(audio->goToLocationClip);
    else
        engine::Debug::LogWarning("PlayStarSound AudioManager is null");
}
