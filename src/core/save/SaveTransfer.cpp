/*
 * Hands out the save file's bytes and takes such bytes in as the new game. Export has SaveManager
 * write first and then reads the file back. Import decodes and repairs a separate record, keeps a
 * copy of the current save file, and only then swaps the record into SaveManager and saves it. A
 * refusal before the swap leaves the running game untouched, and a failed save after it puts the
 * former record back.
 */
#include "core/save/SaveTransfer.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/RecordRepair.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "platform/AtomicFile.h"

#include <fstream>
#include <iterator>

namespace {

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, bool& missing)
{
    std::ifstream in(path, std::ios::binary);
    missing = !in;
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file over the limit also returns false, with missing left false, which makes Import refuse
    // rather than go on without a kept copy.
    return !in.bad() && bytes.size() <= PlayerDataFormat::MaxFileBytes;
}

} // namespace

SaveTransfer::SaveTransfer(SaveManager& save)
    : m_save(save)
{
}

engine::Expected<std::vector<std::uint8_t>> SaveTransfer::Export()
{
    // The file, not the record in memory: it holds the rewards still on their way too.
    m_save.SaveGame(true);
    // SaveGame returns nothing, so the outcome of the write has to be fetched here. Without this
    // check a failed write would export an older file.
    if (const engine::Expected<void> saved = m_save.WaitForSaves(); !saved)
        return engine::Error { "the save could not be written (" + saved.error().message + ")" };
    std::vector<std::uint8_t> bytes;
    bool missing = false;
    if (!ReadFile(m_save.path, bytes, missing))
        return engine::Error { "the save " + m_save.path + " could not be read" };
    return bytes;
}

engine::Expected<SaveTransfer::Imported> SaveTransfer::Import(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > PlayerDataFormat::MaxFileBytes)
        return engine::Error { "Import refused: the file is too large to be a save." };
    // Decoded into a local record, so bad bytes cannot reach the game's state.
    engine::Expected<PlayerData> read = PlayerDataFormat::Deserialize(bytes);
    if (!read) {
        const std::string why = read.error().ToString();
        engine::Debug::LogWarning("Import refused: " + why);
        return engine::Error { "Import refused: the file is not a readable save (" + why + "). Your game is as it was." };
    }
    const std::vector<std::string> repairs = RecordRepair::Repair(*read, engine::Clock::Now());
    for (const std::string& repair : repairs)
        engine::Debug::LogWarning("Imported save value out of range repaired: " + repair);

    // The save being replaced goes aside first; if it cannot, nothing is replaced.
    m_save.WaitForSaves();
    std::vector<std::uint8_t> current;
    bool missing = false;
    if (ReadFile(m_save.path, current, missing)) {
        AtomicFile kept(m_save.path + KeptSuffix);
        // The raw bytes are kept, not a newly encoded record, so the copy matches the file as it
        // was on disk.
        if (!kept.Write(current))
            return engine::Error { "Import refused: the current save could not be kept aside (" + kept.FailureText() + ")." };
    } else if (!missing) {
        return engine::Error { "Import refused: the current save could not be read to keep it aside." };
    }

    // A real copy, since State() returns a reference to the record that SetState is about to
    // overwrite.
    PlayerData before = m_save.State();
    m_save.SetState(std::move(*read));
    // Fills lists the imported record left empty, before the save, so that the file holds the
    // completed record.
    m_save.SetDefaultValues();
    m_save.SaveGame(true);
    if (const engine::Expected<void> saved = m_save.WaitForSaves(); !saved) {
        // The record on disk is still the one before: so is the game.
        m_save.SetState(std::move(before));
        return engine::Error { "Import failed: the save could not be written (" + saved.error().message + "). Your game is as it was." };
    }
    // An imported record belongs to a player who has already begun, even if this run started as a
    // new one.
    m_save.runFirstTime = false;
    Imported result;
    result.repairs = static_cast<int>(repairs.size());
    result.message = "Save imported: playing on from it.";
    // One repair reads "1 value was out of range", three read "3 values were out of range"; with
    // none the sentence is left off.
    if (result.repairs > 0)
        result.message += " " + std::to_string(result.repairs) + (result.repairs == 1 ? " value was" : " values were") + " out of range and set right.";
    return result;
}
