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
namespace {

constexpr float MemberSide = 420;
constexpr float PetSide = 140, PetSpacing = 160;

} // namespace

Parts Build(GameObject& panel, const std::vector<std::string>& petImages)
{
    auto& stage = Fill(panel, "WishStage");
    auto& layers = stage.AddComponent<MoveBackgroundInHierarchy>();
    // From the back: the member, the Wish's light, the pets, and the veil in front,
    // clear until the Wish begins (the arrangement 3 of the four).
    auto& characters = Fill(stage, "Characters");
    // One figure a member, the closet dresses each as it dresses the table's; the
    // one at the table shows when the panel opens.
    auto& member = Box(characters, "Member", { 540, 330 }, { MemberSide, MemberSide });
    for (std::size_t m = 0; m < SceneArt::SquadFaces.size(); ++m)
        Picture(member, "Figure" + std::to_string(m), { MemberSide / 2, MemberSide / 2 }, MemberSide, SceneArt::SquadFaces[m]).gameObject().SetActive(false);
    auto& boost = Fill(stage, "Boost");
    Box(boost, "Glow", { 540, 1000 }, { 1000, 1000 }).AddComponent<engine::Image>(Color { 255, 224, 130, 110 }, 1e6f).raycastTarget = false;
    Picture(boost, "Star", { 540, 1000 }, 520, "🌟");
    auto& pets = Fill(stage, "Pets");
    const std::size_t shown = std::min<std::size_t>(petImages.size(), 5);
    // Centred, and narrower than the design, so the row stays between the settings
    // gear and the map button in the top corners, which show through the backdrop.
    for (std::size_t i = 0; i < shown; ++i) {
        const float x = 540 + PetSpacing * (static_cast<float>(i) - static_cast<float>(shown - 1) / 2);
        Picture(pets, "Pet" + std::to_string(i), { x, 1660 }, PetSide, petImages[i]);
    }
    auto& veil = Veil(stage, "Background", { 36, 18, 66, 235 });
    layers.background = &veil.gameObject();
    layers.pets = &pets;
    layers.boost = &boost;
    layers.characters = &characters;
    return { layers, veil, member };
}

void ShowMember(GameObject& member, int squad)
{
    for (int m = 0; m < member.ChildCount(); ++m)
        member.Child(m).SetActive(m == squad);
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
