/*
 * Dresses one figure: the first ChangeItem puts on a hat, accessory or back item, the second a
 * shirt with its arms and blurs. Both write sprites and colours straight into the SpriteLayer
 * objects the figure points at and skip those that are null. Hats and accessories can also change
 * their layer's sortingOrder, after which SortLayers moves the layer objects among their siblings
 * so that lower orders come first.
 */
#include "closet/ChracterScript.h"

#include "closet/SpriteLayer.h"
#include "core/PlayerScript.h"
#include "engine/GameObject.h"
#include "engine/NullSafe.h"
#include "engine/Required.h"

namespace {

using engine::NullSafe::SetActive;

constexpr engine::Color White { 255, 255, 255, 255 };
constexpr engine::Color Transparent { 0, 0, 0, 0 };
constexpr int HatCategory = 0, AccessoryCategory = 1, ShirtCategory = 2, BackCategory = 3;
constexpr int HairHidingHat = 6;

int OrderOf(const engine::GameObject& object)
{
    const auto* layer = object.GetComponent<SpriteLayer>();
    return layer ? layer->sortingOrder : 0;
}

} // namespace

void ChracterScript::ChangeItem(int cat, const Sprite& sprt, int numb)
{
    // A shirt comes with arm sprites and blur colours, so it is refused here and goes through the
    // other overload.
    if (cat < 0 || cat >= 4 || cat == ShirtCategory)
        return;
    SpriteLayer* layer = categories[static_cast<std::size_t>(cat)];
    if (!layer)
        return;
    layer->SetSprite(sprt);
    // Item 0 means nothing is worn: the layer stays in place and turns invisible.
    layer->color = numb != 0 ? White : Transparent;

    if (cat == BackCategory) {
        if (numb == 2 || numb == 5) {
            // A pair of wings: the same half on each side of the back, apart from the body.
            layer->color = Transparent;
            SetActive(backUnattached, true);
            if (backUnattachedLeft)
                backUnattachedLeft->SetSprite(sprt);
            if (backUnattachedRight)
                backUnattachedRight->SetSprite(sprt);
        } else {
            // Every other back item, 0 included, must hide the pair that wings worn earlier may
            // have left showing.
            SetActive(backUnattached, false);
        }
    } else if (cat == AccessoryCategory) {
        // These are carried behind the body, the rest are worn in front of it.
        layer->sortingOrder = (numb == 3 || numb == 5 || numb == 12 || numb == 14) ? -6 : -2;
        SortLayers();
    } else if (cat == HatCategory) {
        if (numb >= 1 && charNumb == 0)
            layer->sortingOrder = -2;
        if (numb == HairHidingHat) {
            SetActive(hairFront, false);
            SetActive(hairBack, false);
            SortLayers();
            return;
        }
        SetActive(hairFront, true);
        SetActive(hairBack, true);
        // Figures 0 and 3 show defaultHat when no hat is worn, which undoes the transparent colour
        // set above. On figure 0 it also sits at order -6, while a chosen hat brings the layer
        // back to -2.
        if (numb == 0 && (charNumb == 0 || charNumb == 3)) {
            layer->color = White;
            layer->SetSprite(defaultHat);
            if (charNumb == 0)
                layer->sortingOrder = -6;
        }
        SortLayers();
    }
}

void ChracterScript::ChangeItem(const std::array<Sprite, 5>& sprts, int numb, engine::Color blurFront, engine::Color blurBehind, bool real)
{
    // Without real the blurs keep their colours; the shirt and arms below change either way.
    if (real) {
        for (std::size_t i = 0; i < blursFront.size(); ++i) {
            engine::Color front = numb != 0 ? blurFront : (i < defaultColorOfBlurs.size() ? defaultColorOfBlurs[i] : Transparent);
            engine::Color behind = numb != 0 ? blurBehind : (defaultColorOfBlurs.size() > 2 ? defaultColorOfBlurs[2] : Transparent);
            if (blursFront[i])
                blursFront[i]->color = front;
            if (i < blursBehind.size() && blursBehind[i])
                blursBehind[i]->color = behind;
        }
    }
    const auto& worn = numb != 0 ? sprts : defaultClothesSprites;
    if (auto* shirt = categories[ShirtCategory])
        shirt->SetSprite(worn[0]);
    for (std::size_t i = 0; i < arms.size(); ++i)
        if (arms[i])
            arms[i]->SetSprite(worn[i + 1]);
}

void ChracterScript::SetOffEyeLayer()
{
    if (auto* player = engine::Required(PlayerScript::Instance))
        player->SetOffEyeLayer();
}

void ChracterScript::SortLayers()
{
    if (!layers)
        return;
    // An insertion sort by moving siblings: stable, and it leaves a sorted list untouched.
    for (int i = 1; i < layers->ChildCount(); ++i) {
        // The strict comparison keeps equal orders in place: -2, -6, -2 becomes -6, -2, -2 with
        // the two -2 layers in their old sequence.
        for (int j = i; j > 0 && OrderOf(layers->Child(j - 1)) > OrderOf(layers->Child(j)); --j)
            layers->Child(j).SetSiblingIndex(j - 1);
    }
}
