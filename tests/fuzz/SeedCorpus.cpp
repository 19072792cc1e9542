/*
 * Saves three records as separate files, so that fuzzing can start from well-formed input: one
 * with defaults only, one with its lists filled, and one whose lists are short and hold empty
 * entries.
 */
#include "core/save/PlayerDataFormat.h"

#include <cstdio>
#include <fstream>
#include <string>

// Writes a few records through our writer into the folder given.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_corpus FOLDER\n");
        return 2;
    }
    // The folder has to exist already, since ofstream creates the file but no directories. The
    // result is false if opening or writing failed.
    auto write = [&](const std::string& name, const PlayerData& record) {
        auto bytes = PlayerDataFormat::Serialize(record);
        std::ofstream out(std::string(argv[1]) + "/" + name + ".SaveGameFile", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    };
    PlayerData fresh;
    PlayerData played;
    played.zoneNumber = 4;
    played.lastTime = { 638400000000000000, engine::DateTime::Kind::Local };
    played.petsLevels.assign(25, 3);
    played.trainedPets.assign(25, true);
    played.bestiesLevels = { 1, 1 };
    played.categories = { { { 0, 5 } }, { { 0, 14 } }, { { 0, 13 } }, { { 0, 1, 2, 3, 4 } } };
    played.charactersCustoms.assign(5, Character { { 0, 0, 0, 0 } });
    played.promoBudleItemsSelected = { 1, 2, 3 };
    played.boostsCooldownsStarts.assign(3, {});
    played.boostCosts = { 25, 25, 25 };
    played.boostsActivated = { false, true, false };
    played.boostSecondsLeft = { 0, 10, 0 };
    PlayerData sparse;
    // An empty category before a filled one, so the first entry has no items while the second
    // does.
    sparse.categories = { {}, { { 7 } } };
    sparse.charactersCustoms = { {} };
    // Stops at the first record that fails, and the exit code is then 1.
    return write("fresh", fresh) && write("played", played) && write("sparse", sparse) ? 0 : 1;
}
