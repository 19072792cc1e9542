/*
 * Stores the value, updates the graphic, then notifies, so handlers see the new state.
 */
#include "engine/Toggle.h"

#include "engine/GameObject.h"

namespace engine {

void Toggle::SetIsOn(bool on)
{
    if (on == isOn_)
        return;
    SetIsOnWithoutNotify(on);
    if (onValueChanged) {
        // A copy keeps the callable alive if the handler reassigns onValueChanged.
        auto handler = onValueChanged;
        handler(on);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() const
{
    if (graphic)
        graphic->SetActive(isOn_);
}

} // namespace engine
