/*
 * Changes the switch's value and shows or hides its graphic before the callback hears of it.
 */
#include "engine/Toggle.h"

#include "engine/GameObject.h"

namespace engine {

void Toggle::SetIsOn(bool on)
{
    if (on == m_isOn)
        return;
    SetIsOnWithoutNotify(on);
    if (onValueChanged) {
        // Calls a copy, so a handler may replace onValueChanged while it runs.
        auto handler = onValueChanged;
        handler(on);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() const
{
    if (graphic)
        graphic->SetActive(m_isOn);
}

} // namespace engine
