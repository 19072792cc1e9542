#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}

// A banner on the game screen while the game cannot save: the player learns that
// progress is being lost, and why, instead of finding out at the next start. The
// save owner tries again at every save; the banner goes once one works.
class SaveWarningBanner : public engine::Behaviour {
public:
    // Scene references: the banner (hidden while saves work) and its text.
    engine::GameObject* banner = nullptr;
    engine::Text* messageText = nullptr;
    // Where the banner lies (its anchored position): on the table's front, or above
    // the bottom panel while one is open over the table.
    engine::Vector2 overTable, abovePanel;

    void Update() override;

    // The banner's words for a save that failed for `reason` ("No space left on device").
    static std::string Message(const std::string& reason);

private:
    std::string m_shownReason;
    bool m_showing = false;
    int m_placed = -1; // 0 over the table, 1 above the bottom panel
};
