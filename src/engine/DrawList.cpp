/*
 * Keeps a stack of nested clips whose top is copied into m_next, so each command added takes the
 * clip in force.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cassert>

namespace engine {

DrawList::DrawList()
{
    m_commands.reserve(1024);
    m_clips.reserve(16);
}

void DrawList::Clear()
{
    m_commands.clear();
    m_clips.clear();
    m_next = {};
}

void DrawList::Grow() { m_commands.reserve(std::max<std::size_t>(2 * m_commands.capacity(), 64)); }

void DrawList::PushClip(const ScreenRect& rect)
{
    ScreenRect clip = rect;
    if (!m_clips.empty()) {
        const ScreenRect& outer = m_clips.back();
        float x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
        float x1 = std::min(clip.x + clip.w, outer.x + outer.w), y1 = std::min(clip.y + clip.h, outer.y + outer.h);
        // Clips that miss each other get size 0: x 0 to 10 inside 20 to 30 would give 10 - 20 =
        // -10.
        clip = { x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0) };
    }
    m_clips.push_back(clip);
    m_next.clip = true;
    m_next.clipRect = clip;
}

void DrawList::PopClip()
{
    assert(!m_clips.empty());
    m_clips.pop_back();
    m_next.clip = !m_clips.empty();
    // Each stacked clip is already cut by those below it, so the top alone is enough.
    m_next.clipRect = m_next.clip ? m_clips.back() : ScreenRect {};
}

} // namespace engine
