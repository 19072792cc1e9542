#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
} // namespace engine

// Fits the game screen to the device: the background and the table are stretched
// to cover the screen, and on relatively wide screens the figures move down and
// shrink. The screen's proportions are r = height / width in pixels.
class ResizeUIElements : public engine::Behaviour {
public:
    static constexpr float TallAbove = 1.8f;
    static constexpr float WideBelow = 1.7f;
    // The canvas width of a 3:4 screen, the wide shape the table's place is set for.
    static constexpr float ThreeByFourWidth = 1440;
    // How far in from each side a bottom panel's background comes on a wide screen.
    static constexpr float PanelInset = 150;

    engine::GameObject* background = nullptr;
    engine::GameObject* table = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* enemy = nullptr;
    engine::GameObject* foodMask = nullptr;
    engine::GameObject* coinspawner = nullptr;
    engine::GameObject* trainedPetBackground = nullptr;
    std::vector<engine::GameObject*> panelBackgrounds;
    float height = 0, width = 0;

    void Start() override;
    // A window can change size (or go full screen): the layout is fitted again
    // from the scene's own, so one fitting never compounds another.
    void Update() override;

    void Resize(bool inWidth);

private:
    struct Kept {
        engine::GameObject* object;
        engine::Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot, localScale;
    };
    void Fit();
    std::vector<Kept> m_sceneLayout;
    unsigned m_fittedFor = 0;
};

// The loading screen's picture: one for tall screens, one for wide ones.
class ResizeSplashImage : public engine::Behaviour {
public:
    engine::Image* image = nullptr;
    std::array<std::string, 2> sprites; // 0 tall, 1 wide
    float height = 0, width = 0;

    void Start() override;
    void Update() override;

private:
    void Fit();
    std::string m_scenePicture;
    unsigned m_fittedFor = 0;
};

// Reorders four sibling layers for the scene's animations.
class MoveBackgroundInHierarchy : public engine::Behaviour {
public:
    engine::GameObject* background = nullptr;
    engine::GameObject* pets = nullptr;
    engine::GameObject* boost = nullptr;
    engine::GameObject* characters = nullptr;

    // 0 to 3; any other arrangement changes nothing.
    void MoveBackground(int moveToPlace);
};

// A veil whose strength an animation drives through `blurSize`. The painter has no
// blur, so the strength shows as the veil's opacity: 0 is clear, `FullSize` and
// more is the veil's full colour.
class AnimateBlur : public engine::Behaviour {
public:
    static constexpr float FullSize = 5;

    engine::Image* blurRenderer = nullptr;
    float blurSize = 0;

    void Start() override;
    void Update() override;
    // An animation event: the go-to-location sound.
    void PlayStarSound();

private:
    int m_fullAlpha = 255;
};
