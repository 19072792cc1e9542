#pragma once

#include "closet/ClosetCatalogue.h"

namespace engine {
class GameObject;
}
class ChracterScript;

// A squad member drawn from layers (the face, hair, blurs and one layer per
// category), inside `figure`'s rectangle: the table's figures are 280 pixels tall,
// the closet's bigger ones scale every layer by `unit`.
namespace ClosetFigure {

// The height of a figure at `unit` 1, in canvas pixels; a worn hat rises above it.
inline constexpr float Height = 280;

ChracterScript& Build(engine::GameObject& figure, int member, const FigureLook& look, const char* face, float unit);

} // namespace ClosetFigure
