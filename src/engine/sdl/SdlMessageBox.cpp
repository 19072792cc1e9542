/*
 * Shows an error box through SDL, turning its zero for success into true.
 */
#include "engine/sdl/SdlMessageBox.h"

#include <SDL.h>

namespace engine {

bool ShowErrorMessageBox(const std::string& title, const std::string& message)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

} // namespace engine
