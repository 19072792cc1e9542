#pragma once

#include <string>

namespace engine {

// The application as the platform sees it: its data folder, its name, whether
// it is in the background.
class Application {
public:
    // $XDG_DATA_HOME/munch-squad, else ~/.local/share/munch-squad, unless
    // overridden; the folder is created when first asked for.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path); // empty: back to the default
    static std::string DefaultPersistentDataPath();      // where it is unless set, created or not
    static const std::string& identifier();
    static bool isPaused();
    // Ends the run after this frame, as closing the window does (without the pause).
    static void Quit();

    // The engine's side.
    static void SetPaused(bool paused);
    static bool quitRequested();
    static void Reset(); // not paused, no quit; the data path override stays
};

} // namespace engine
