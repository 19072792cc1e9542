#pragma once

#include "engine/Vector2.h"

namespace engine {
class GameObject;
}
class BulkBuy;

// The upgrade list's x1 / x10 / max switch: a column of three segments at the list's
// left, and the "+N" label on each row that tells how many levels a press buys.
namespace BulkSwitchScene {

inline constexpr float Width = 110; // the column, beside the list's view

BulkBuy& BuildSwitch(engine::GameObject& panel, float height);
// The levels a press of `row` buys, on a badge at `center` of its card (shown beside the next gain).
void BuildGainLabel(engine::GameObject& card, engine::Vector2 center, int row, BulkBuy& bulk);

} // namespace BulkSwitchScene
