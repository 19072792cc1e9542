#pragma once

#include <string>

namespace engine {

// A message the player must see before the game ends, when there is no window to
// show it in: a box of the desktop's own, which waits for OK. False when no box
// could be shown (no display); the caller has written the message to standard
// error as well.
bool ShowErrorMessageBox(const std::string& title, const std::string& message);

} // namespace engine
