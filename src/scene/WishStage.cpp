#include "scene/WishStage.h"

#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "ui/ScreenFitting.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::GameObject;
using namespace Layout;

namespace WishStage {

Parts Build(GameObject& panel, const std::vector<std::string>& petImages)
{
    auto& stage = Fill(panel, "WishStage");
    auto& layers = stage.AddComponent<MoveBackgroundInHierarchy>();
    // From the back: the member, the Wish's light, the pets, and the veil in front,
    // clear until the Wish begins (the arrangement 3 of the four).
    auto& characters = Fill(stage, "Characters");
    auto& member = Picture(characters, "Member", { 540, 330 }, 420, SceneArt::SquadFaces[2]).gameObject();
    auto& boost = Fill(stage, "Boost");
    Box(boost, "Glow", { 540, 1000 }, { 1000, 1000 }).AddComponent<engine::Image>(Color { 255, 224, 130, 110 }, 1e6f).raycastTarget = false;
    Picture(boost, "Star", { 540, 1000 }, 520, "🌟");
    auto& pets = Fill(stage, "Pets");
    const std::size_t shown = std::min<std::size_t>(petImages.size(), 5);
    for (std::size_t i = 0; i < shown; ++i)
        Picture(pets, "Pet" + std::to_string(i), { 140.0f + 200.0f * static_cast<float>(i), 1660 }, 170, petImages[i]);
    auto& veil = Veil(stage, "Background", { 36, 18, 66, 235 });
    layers.background = &veil.gameObject();
    layers.pets = &pets;
    layers.boost = &boost;
    layers.characters = &characters;
    return { layers, veil, member };
}

AnimateBlur& Veil(GameObject& parent, std::string name, Color color)
{
    auto& object = Fill(parent, std::move(name));
    object.AddComponent<CoverScreen>();
    auto& image = object.AddComponent<engine::Image>(color, 0);
    image.raycastTarget = false;
    auto& veil = object.AddComponent<AnimateBlur>();
    veil.blurRenderer = &image;
    return veil;
}

void BlurRamp(engine::AnimationClip& clip, AnimateBlur& veil, float t0, float from, float t1, float to)
{
    const int steps = std::max(1, static_cast<int>(std::lround((t1 - t0) * 10)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float size = from + (to - from) * t;
        clip.AddEvent(t0 + (t1 - t0) * t, "BlurSize", [&veil, size] { veil.blurSize = size; });
    }
}

} // namespace WishStage
