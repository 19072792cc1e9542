#pragma once

#include "core/save/SaveManager.h"
#include "engine/Expected.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Moving a save between machines (the desktop and the browser alike): the save file's
// bytes out, and a save file from elsewhere in. A file taken in is read by the reader
// and brought into range by the value checks a save at start goes through; only once
// it has read cleanly does it replace the record, and the save it replaces is kept
// beside the save first, as `<save>.before-import`.
class SaveTransfer {
public:
    // The name a save goes out under, and the one Import looks for on the desktop.
    static constexpr const char* FileName = "munch-squad.SaveGameFile";
    static constexpr const char* KeptSuffix = ".before-import";

    explicit SaveTransfer(SaveManager& save);

    // The save file as it is on disk once the record is written, or why it cannot
    // be written or read back.
    engine::Expected<std::vector<std::uint8_t>> Export();

    struct Imported {
        std::string message; // for the player: what happened
        int repairs = 0;     // values brought into range (each a warning line)
    };
    // The current record is untouched unless it is done; the error's message says
    // to the player why nothing happened.
    engine::Expected<Imported> Import(std::span<const std::uint8_t> bytes);

private:
    SaveManager& m_save;
};
