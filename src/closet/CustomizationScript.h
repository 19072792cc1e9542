#pragma once

#include "closet/ClosetCatalogue.h"
#include "closet/Sprite.h"
#include "engine/Component.h"
#include "engine/Sequence.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
class ScrollRect;
class Text;
} // namespace engine
class ChracterScript;
class CustomizeItemScript;
class SaveManager;
class SpriteLayer;

// The closet: the catalogue, the item buttons, dressing the squad members' figures
// at the table and in the closet, and the daily promotion bundle (PromoBundle.cpp).
// It lives as long as the game scene; its screen is shown and hidden by the HUD.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: AudioManager, InsightManager, PlayerScript, SaveManager, UIManager.
class CustomizationScript : public engine::Behaviour {
public:
    static CustomizationScript* Instance;

    // The catalogue, by category and item number.
    struct Categories {
        std::vector<CustomizeItemScript*> items;
        std::vector<int> costs;
        std::vector<Sprite> itemSprites;
    };
    struct ArmsForShirts {
        std::vector<Sprite> arms; // empty: the arms of shirt 0
    };
    std::vector<Categories> categories;
    std::vector<ArmsForShirts> armsForShirts;
    std::vector<Sprite> shirtsPromoSprites;
    std::vector<engine::Color> colorsOfBlursFront, colorsOfBlursBehind;
    // Never listed and never offered in the bundle.
    std::array<std::vector<int>, ClosetCatalogue::CategoryCount> withheldItems;

    // Scene references.
    std::array<ChracterScript*, 5> realChars {};
    std::array<ChracterScript*, 5> previewChars {};
    // The member's other figures in the game scene (the helpers at the table, the
    // squad list's card): dressed with `realChars`, so they wear what it wears.
    std::array<std::vector<ChracterScript*>, 5> alikeChars {};
    engine::GameObject* buyItemPanel = nullptr;
    engine::Text* buyItemPanelPriceText = nullptr;
    SpriteLayer* buyItemPanelImage = nullptr;
    engine::GameObject* showOwnedItemsBtn = nullptr;
    engine::GameObject* hideOwnedItemsBtn = nullptr;
    engine::GameObject* leftShadowScroll = nullptr;
    engine::GameObject* rightShadowScroll = nullptr;
    std::array<engine::GameObject*, 5> panels {};
    std::array<engine::GameObject*, 5> panelButtons {};
    std::array<engine::ScrollRect*, 4> scrollRects {};
    std::array<engine::GameObject*, 4> contentTransforms {};
    engine::GameObject* panelsTrans = nullptr;
    engine::GameObject* squadsTrans = nullptr;

    // The promotion tab.
    std::array<SpriteLayer*, 3> promoBundleImages {};
    engine::Text* oldPricePromoText = nullptr;
    engine::Text* newPricePromoText = nullptr;
    engine::Text* discountPecentText = nullptr;
    engine::GameObject* discountPercentBckgr = nullptr;
    engine::GameObject* buyPromoBtn = nullptr;
    engine::GameObject* soldPromoBckgr = nullptr;
    engine::Text* promoBundleTimeLeft = nullptr;
    engine::Text* promoNextInText = nullptr;
    engine::GameObject* promoTimeLeftBckr = nullptr;
    SpriteLayer* promoBackgroundImage = nullptr;
    Sprite promoBckgrSprite, promoBoughtSprite;
    engine::GameObject* buyPromoPanel = nullptr;
    std::array<SpriteLayer*, 3> promoBuyPanelImages {};
    engine::Text* promoBuyPanelPriceText = nullptr;

    int currentSquad = 0;
    int currentCat = 0;
    // Empty until the closet has started.
    std::vector<int> lastItemsInPrewiew;
    std::vector<int> previousCharInUseItem;
    int categoryToBuy = 0;
    int itemToBuy = 0;
    SaveManager* saveManager = nullptr;

    // Fills the catalogue from the design data; the scene gives the buttons.
    void SetCatalogue(const ClosetCatalogue& catalogue);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // True once the start-up has dressed the figures from the record.
    bool Started() const { return m_started; }

    // Bound to the closet screen's controls.
    void ChangeCurrentSquad(bool next);
    void ChangePanel(int panelNumb);
    void ShowOwnedItems(bool show);
    void UpdateScrollRectShadows();
    void BuyItemPanel(bool open);
    void Buy();
    // Called by the item buttons.
    void ChangePreviewedItems(int cat, int item);
    void TryToBuyItem(int cat, int numb);
    void UseItem(int cat, int numb);

    // By the HUD each time the closet screen opens.
    void TurnOn();

    void SetItemsOwned();
    void SetInUseItems(bool multipleChar);
    void SetPrices();
    void SetPositions(bool normal);
    void SetCurrentSquad();
    void PutItemOnSquad(int cat, int numb, bool realChar, int squad);

    // The daily promotion bundle (PromoBundle.cpp).
    void CreatePromoBundle();
    void SetPromoBundle();
    void PromoBundleBought(bool bought);
    void TryToBuyPromoBundle();
    void BuyPromoPanel();
    void BuyPromoBundle();
    // The discount for a draw r from 0 to 99, and a bundle's price in whole Jewels.
    static int DiscountFor(int r) { return r <= 89 ? 15 : r <= 98 ? 20
                                                                  : 25; }
    static int BundlePrice(int sum, int discountPercent) { return sum - (sum * discountPercent) / 100; }
    // "HH : MM : SS" with leading zeros, into a buffer of at least 16 characters.
    static void FormatCountdown(int hours, int minutes, int seconds, char* out);

    CustomizeItemScript* ItemButton(int cat, int numb) const;
    int ItemCount(int cat) const;
    int Cost(int cat, int numb) const;

private:
    engine::Task StartUp();
    void SetThingsOnStart();
    // Brings the record's closet lists in line with the catalogue before they are used.
    void RepairRecord();
    // The null checks of an operation; false when there is nothing to work on.
    bool CheckReferences(const char* operation, bool needsCategories, bool needsCharacters, bool needsPreview, bool needsPrevious);
    const Sprite& PanelPicture(int cat, int numb) const;
    engine::Task PromoPanelCountdown(int sec);
    std::vector<int>* WornItems(int squad);
    // The answer to a purchase the Jewels do not pay for.
    static void NotEnoughJewels();

    bool m_started = false;
    char m_countdownText[16] {};
};
