#pragma once

#include "app/lib/Simulator.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Plays a simulation's games, each a headless run of this program in a data folder of
// its own, so many at a time, each stopped when it runs past its budget of real time.
class GamePool {
public:
    enum class End {
        Played,        // every game ended, well or not: each says how
        CouldNotStart, // a game could not be started; the rest were not
        Stopped,       // the run was asked to stop; the games were stopped with it
    };

    // `self`: this program; `folder`: where the games' data folders go; `options`:
    // what every game is told, before its seed, strategy and data folder.
    GamePool(std::string self, std::filesystem::path folder, std::size_t jobs, double timeoutSeconds,
        std::vector<std::string> options);

    // Plays `games`, filling in how each ended; a game that crashed, failed or was
    // stopped is named on `errors` as it ends.
    End Play(std::vector<Simulator::Game>& games, std::ostream& errors);

private:
    struct Running;
    bool Start(Simulator::Game& game, std::size_t index, std::vector<Running>& running, std::ostream& errors);
    void Finish(Simulator::Game& game, const Running& running, int raw, std::ostream& errors) const;

    std::string m_self;
    std::filesystem::path m_folder;
    std::size_t m_jobs;
    double m_timeout;
    std::vector<std::string> m_options;
};
