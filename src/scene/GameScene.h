#pragma once

#include <string>

// The game screen: builds its object tree, lays it out, binds its controls to the
// game's operations and picks its artwork (what a scene editor would hold).
namespace GameScene {

inline constexpr int LoadingSceneIndex = 0;
inline constexpr int GameSceneIndex = 1;

struct Options {
    std::string dataFolder;   // the player's data folder (save file)
    std::string designFolder; // data/: locations, names
    bool tutorial = true;     // the lessons' overlay; tests of other screens leave it out
    bool debug = false;       // the developer panel is built, with its DEBUG button
    // The reminder is handed to the desktop to show after the game has quit (the window);
    // otherwise it is kept in notifications.json only, as tests and simulations want.
    bool desktopNotifications = false;
};

// Registers the scenes with the scene manager; the caller loads the first one.
void Register(const Options& options);

// Builds the objects of the game scene (scene 1) in the current engine.
void Build(const Options& options);

} // namespace GameScene
