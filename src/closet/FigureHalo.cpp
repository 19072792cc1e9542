#include "closet/FigureHalo.h"

#include "closet/SpriteLayer.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"

void FigureHalo::AppendDrawCommands(engine::DrawList& list, const engine::ScreenRect& rect, float alpha) const
{
    const engine::Color c = engine::WithAlpha(color, alpha);
    if (c.a == 0 || width <= 0)
        return;
    // The parts are placed on the canvas as this object is: the map from this
    // object's canvas rectangle to the screen rectangle it is drawn in places them.
    const auto own = gameObject().Rect().WorldRect();
    if (own.width <= 0 || own.height <= 0)
        return;
    const float scaleX = rect.w / own.width, scaleY = rect.h / own.height;
    for (const SpriteLayer* part : parts) {
        if (!part || !part->gameObject().ActiveInHierarchy() || part->color.a == 0 || part->sprite.fill.a == 0 || !part->sprite.emoji.empty())
            continue;
        const auto r = part->gameObject().Rect().WorldRect();
        const float grow = part->outlineWidth + width;
        const engine::ScreenRect box { rect.x + (r.x - own.x) * scaleX - grow, rect.y + (own.y + own.height - r.y - r.height) * scaleY - grow,
            r.width * scaleX + grow * 2, r.height * scaleY + grow * 2 };
        list.Add(engine::DrawCommand::Kind::Rect, box, c).cornerRadius = part->cornerRadius > 0 ? part->cornerRadius * scaleX + grow : 0;
    }
}
