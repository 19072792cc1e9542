#pragma once

#include <string>

namespace engine {
class GameObject;
}

// The statistics panel, opened from a button on the settings card, over it.
namespace StatisticsScene {

void Build(engine::GameObject& controllers, engine::GameObject& overlay, engine::GameObject& settingsCard, const std::string& dataFolder);

} // namespace StatisticsScene
