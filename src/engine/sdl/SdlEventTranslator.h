#pragma once

#include "engine/Backend.h"

#include <SDL.h>

#include <vector>

namespace engine {

// Turns SDL events into the engine's input events: the mouse is finger 0, touch
// screens give their own finger ids, positions become canvas pixels. A touch
// that starts in a letterbox bar is ignored to its end; one that slides into a
// bar still ends, at the nearest canvas edge, so no control is left pressed.
// Pause and Resume alternate, whatever mix of minimise and focus events causes them.
class SdlEventTranslator {
public:
    // `windowWidth` and `windowHeight` are in the units of mouse positions (window points).
    void Translate(const SDL_Event& event, int windowWidth, int windowHeight, std::vector<InputEvent>& out);

private:
    void Touch(InputEvent::Type type, int fingerId, float x, float y, int windowWidth, int windowHeight, std::vector<InputEvent>& out);
    void SetPaused(bool paused, std::vector<InputEvent>& out);

    static constexpr int MaxFingers = 10;
    int m_down[MaxFingers] = {};
    int m_downCount = 0;
    bool m_paused = false;
    bool m_quitSent = false;
};

} // namespace engine
