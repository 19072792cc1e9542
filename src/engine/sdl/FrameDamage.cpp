#include "engine/sdl/FrameDamage.h"

#include <algorithm>

namespace engine {
namespace {

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w
        && inner.y + inner.h <= outer.y + outer.h;
}

} // namespace

void FrameDamage::Find(std::span<const Drawn> previous, std::span<const Drawn> current, std::vector<SDL_Rect>& changed)
{
    changed.clear();
    Match(previous, current);
    for (std::size_t i = 0; i < previous.size(); ++i)
        if (!m_previousKept[i] && !Empty(previous[i].bounds))
            changed.push_back(previous[i].bounds);
    for (std::size_t i = 0; i < current.size(); ++i)
        if (m_partner[i] < 0 && !Empty(current[i].bounds))
            changed.push_back(current[i].bounds);
    // Each pass only grows rectangles within the output, so this ends.
    do
        Merge(changed);
    while (TakeWholeCommands(current, changed));
}

void FrameDamage::Match(std::span<const Drawn> previous, std::span<const Drawn> current)
{
    // The same command in both frames is the k-th of its kind in one and in the other.
    auto order = [](std::span<const Drawn> frame, std::vector<std::pair<std::uint64_t, int>>& out) {
        out.clear();
        for (std::size_t i = 0; i < frame.size(); ++i)
            out.emplace_back(frame[i].digest, static_cast<int>(i));
        std::sort(out.begin(), out.end());
    };
    order(previous, m_previousOrder);
    order(current, m_currentOrder);
    m_partner.assign(current.size(), -1);
    m_previousKept.assign(previous.size(), 0);
    for (std::size_t p = 0, c = 0; p < m_previousOrder.size() && c < m_currentOrder.size();) {
        if (m_previousOrder[p].first < m_currentOrder[c].first) {
            ++p;
        } else if (m_currentOrder[c].first < m_previousOrder[p].first) {
            ++c;
        } else {
            const int before = m_previousOrder[p++].second, now = m_currentOrder[c++].second;
            // The same digest but other bounds: the output's scale changed under it.
            if (SDL_RectEquals(&previous[before].bounds, &current[now].bounds))
                m_partner[now] = before;
        }
    }
    // Kept commands must keep their order, or what lies over what changed: one drawn
    // before a command kept earlier counts as changed.
    int last = -1;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (m_partner[i] < 0)
            continue;
        if (m_partner[i] < last) {
            m_partner[i] = -1;
            continue;
        }
        last = m_partner[i];
        m_previousKept[last] = 1;
    }
}

void FrameDamage::Merge(std::vector<SDL_Rect>& rects)
{
    // Rectangles that overlap, or cost no more redrawn as one, become one.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const SDL_Rect u = Union(rects[i], rects[j]);
                if (Overlap(rects[i], rects[j]) || Area(u) <= Area(rects[i]) + Area(rects[j])) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    // Too many: the two whose union adds the least become one, until few enough.
    while (rects.size() > MaxRects) {
        std::size_t bestI = 0, bestJ = 1;
        long long bestCost = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long long cost = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        rects[bestI] = Union(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
}

bool FrameDamage::TakeWholeCommands(std::span<const Drawn> current, std::vector<SDL_Rect>& rects)
{
    bool grew = false;
    for (SDL_Rect& r : rects) {
        for (const Drawn& d : current) {
            if (d.cutsExactly || Empty(d.bounds) || !Overlap(r, d.bounds) || Contains(r, d.bounds))
                continue;
            r = Union(r, d.bounds);
            grew = true;
        }
    }
    return grew;
}

} // namespace engine
