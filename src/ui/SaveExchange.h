#pragma once

// The settings' "Export save" and "Import save": the save file handed to the player
// (a download in the browser, the Downloads folder on the desktop) and a save file
// taken from them, read and checked as a save at start is. An import that reads
// cleanly starts the game again from the loading screen on the new record; one that
// does not leaves the game as it was. Each ends with a notice saying what happened.
namespace SaveExchange {

void ExportSave();
void ImportSave();

} // namespace SaveExchange
