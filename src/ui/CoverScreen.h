#pragma once

#include "engine/Component.h"

// Keeps its object's rectangle over the whole screen, whatever rectangle its parent
// has. The panels are laid out on the 1080 x 1920 design, which a taller or wider
// screen shows with bands beyond it; a panel's dimmed backdrop (or a screen's own
// background) with this on it reaches every edge of the screen, while the panel's
// card stays where the design puts it.
class CoverScreen : public engine::Behaviour {
public:
    // At once when shown: a panel opened in this frame is drawn in this frame.
    void OnEnable() override { Fit(); }
    // The screen may change size, and the parent move, while it is shown.
    void Update() override { Fit(); }

    void Fit();
};
