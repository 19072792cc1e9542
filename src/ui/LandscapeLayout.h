#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
} // namespace engine
class BottomMenuView;
class PanelsScript;

// A landscape screen (a window wider than tall, a full-screen monitor) used as a
// desktop game uses it: the table and the meal on the left, the bottom menu open
// beside them on the right, larger than on a phone, and the counters' bar across
// the whole top. The design stays whole in the table's side, so the meal and the
// lessons keep their places in it; the panels over the game stand in the window's
// middle. A portrait screen keeps the
// scene's layout untouched, and every change of the screen's size lays it out
// again from the scene's own.
class LandscapeLayout : public engine::Behaviour {
public:
    static constexpr float Margin = 30;
    // The menu grows on a large screen, so its cards read at a desk's distance, as
    // long as it keeps room for four upgrade cards beside the buying switch (a phone
    // shows three)...
    static constexpr float MaxMenuScale = 1.5f;
    static constexpr float MinMenuWidth = 1360;
    // ...and widens to show more of the upgrade list, up to five cards beside the
    // buying switch (its units); a wider screen gives the rest to the table's side.
    static constexpr float MaxMenuWidth = 1600;

    // Where things go on a screen of a given canvas size (canvas units, y up).
    struct Geometry {
        bool beside = false;         // the menu stands beside the table
        float designLeft = 0;        // the design's left edge
        engine::CanvasRect gameSide; // the table's side: from the screen's left edge to the menu
        engine::CanvasRect menu;     // the menu, as it shows
        float menuScale = 1;         // how much larger than the design it shows
        float menuWidth = 0;         // its width in its own units
    };
    // `menuHeight` is the menu's height in its own units (its tabs included), and
    // `topBarBottom` how high the counters' bar starts in the design.
    static Geometry Measure(float canvasWidth, float canvasHeight, float menuHeight, float topBarBottom);

    // Scene references.
    engine::GameObject* design = nullptr; // the 1080 x 1920 design, the scene's root
    // The table, as wide as the screen once the screen fitting has sized it; it
    // runs from the screen's left edge, under the menu too, and what stands on it
    // keeps its place by the design and the table's top edge (the favourites by the
    // meal, the puff on the seat). `tableInDesign` is where the scene puts it.
    engine::GameObject* table = nullptr;
    engine::CanvasRect tableInDesign;
    engine::GameObject* topBar = nullptr;            // the counters' bar
    std::vector<engine::GameObject*> topBarRightEnd; // what keeps to the bar's right end (the Jewels)
    engine::GameObject* menu = nullptr;              // the bottom menu, tabs and body
    std::vector<engine::GameObject*> menuWide;       // grow with the menu (its background, tab row, the upgrade list and its view)
    std::vector<engine::GameObject*> menuCentred;    // kept at their width in the menu's middle
    std::vector<engine::GameObject*> tabs;           // spread evenly along the tab row
    std::vector<engine::GameObject*> gameSideCovers; // over the table's side only (the Mega Meal's vignette)
    std::vector<engine::GameObject*> screenCentred;  // laid out on the design, shown in the screen's middle (the panels)
    // Told by their bool "Beside" whether the menu stands beside the table, for the
    // moves that would cross it (the flying gift comes in from the other side).
    std::vector<engine::Animator*> besideAnimators;
    std::vector<engine::GameObject*> notBeside; // shown only while the menu is not beside the table
    PanelsScript* panels = nullptr;
    BottomMenuView* menuView = nullptr; // shows the menu's body in the frame it opens
    float menuHeight = 640;
    float topBarBottom = 1755;

    void Start() override;
    void Update() override;

private:
    struct Kept {
        engine::GameObject* object;
        engine::RectLayout layout;
    };
    void Keep(engine::GameObject* object);
    void Fit();
    void Apply(const Geometry& at);

    std::vector<Kept> m_scene;
    // The table's children placed from a point of it, with their places in the scene.
    std::vector<Kept> m_onTable;
    unsigned m_fittedFor = 0;
    bool m_started = false;
};
