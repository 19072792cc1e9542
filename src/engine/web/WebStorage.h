#pragma once

#include <string>

namespace engine {

// The player's data folder in the browser: an IndexedDB-backed folder (IDBFS)
// that the page reads in before the game starts. Every complete save is copied
// back to IndexedDB at once, and so is the folder when the page is hidden; a copy
// the browser refuses turns the save owner's banner on until one succeeds.
class WebStorage {
public:
    // The folder's path, as the page mounted it.
    static std::string Folder();
    // Hands every complete file of the folder to the page for copying out.
    static void Start();
    static void Flush();
};

} // namespace engine
