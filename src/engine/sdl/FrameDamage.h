#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

// Where two frames drawn one after the other into an output that keeps its
// picture differ, from what each command draws and the pixels it can touch: a
// frame then redraws only there. A pixel that no changed, added or removed
// command touches shows the same commands in the same order, so it is left as it is.
class FrameDamage {
public:
    struct Drawn {
        std::uint64_t digest = 0; // what the command draws (DrawDigest)
        SDL_Rect bounds {};       // every output pixel it can touch; empty when none
        // Whether drawing it cut to a part of its bounds gives there the very pixels
        // drawing it whole does (a stretched picture's filtering does not).
        bool cutsExactly = true;
    };

    // Rectangles within the output covering every pixel where `current` may differ
    // from `previous`, each command in `current` that does not cut exactly either
    // wholly inside or wholly outside each of them. Empty when nothing changed.
    void Find(std::span<const Drawn> previous, std::span<const Drawn> current, std::vector<SDL_Rect>& changed);

    // Beyond so many rectangles a frame redraws their union: each costs a pass over the commands.
    static constexpr std::size_t MaxRects = 8;

private:
    void Match(std::span<const Drawn> previous, std::span<const Drawn> current);
    static void Merge(std::vector<SDL_Rect>& rects);
    static bool TakeWholeCommands(std::span<const Drawn> current, std::vector<SDL_Rect>& rects);

    // Reused every frame, so a frame allocates nothing once they have grown.
    std::vector<std::pair<std::uint64_t, int>> m_previousOrder, m_currentOrder;
    std::vector<int> m_partner; // for each current command, the previous one it is, or -1
    std::vector<char> m_previousKept;
};

} // namespace engine
