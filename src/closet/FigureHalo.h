#pragma once

#include "engine/Component.h"

#include <vector>

class SpriteLayer;

// A light rim around the whole of a dressed figure, drawn under all its layers:
// the figure's ink outline reads on a light sky, and this rim keeps its edge on a
// dark table. It follows the solid layers it is given, drawn or not as they are.
class FigureHalo : public engine::Component {
public:
    std::vector<const SpriteLayer*> parts; // of the same figure; a copied halo keeps the original's
    engine::Color color { 255, 248, 236, 255 };
    float width = 0; // canvas pixels outside each part's outline

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    void AppendDrawCommands(engine::DrawList& list, const engine::ScreenRect& rect, float alpha) const override;
};
