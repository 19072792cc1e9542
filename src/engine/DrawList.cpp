/*
 * Keeps a stack of nested clips and mirrors the innermost into next_, which Append copies for new
 * commands. Each PushClip needs its PopClip.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cassert>

namespace engine {

DrawList::DrawList()
{
    commands_.reserve(1024);
    clips_.reserve(16);
}

void DrawList::Clear()
{
    commands_.clear();
    clips_.clear();
    next_ = {};
}

void DrawList::Grow() { commands_.reserve(std::max<std::size_t>(2 * commands_.capacity(), 64)); }

void DrawList::PushClip(const ScreenRect& rect)
{
    ScreenRect clip = rect;
    if (!clips_.empty()) {
        const ScreenRect& outer = clips_.back();
        float x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
        float x1 = std::min(clip.x + clip.w, outer.x + outer.w), y1 = std::min(clip.y + clip.h, outer.y + outer.h);
        // Clips that don't meet get size zero, not a negative one: x 0 to 10 inside 20 to 30 gives
        // x0 = 20, x1 = 10, width 0.
        clip = { x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0) };
    }
    clips_.push_back(clip);
    next_.clip = true;
    next_.clipRect = clip;
}

void DrawList::PopClip()
{
    assert(!clips_.empty());
    clips_.pop_back();
    next_.clip = !clips_.empty();
    next_.clipRect = next_.clip ? clips_.back() : ScreenRect {};
}

} // namespace engine
