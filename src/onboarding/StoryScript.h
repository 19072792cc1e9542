#pragma once

#include "engine/Backend.h"
#include "engine/Component.h"
#include "engine/Sequence.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
} // namespace engine

// The story: short dialogues between the squad and their friends, typed out line
// by line in two balloons, one on each side of the screen. The lines are data
// (data/stories.json); this class shows them and tells the game flow when a
// dialogue is over.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: AudioManager, GameManager, PanelsScript, PlayerScript, SaveManager, UIManager.
class StoryScript : public engine::Behaviour {
public:
    static StoryScript* Instance;

    // One dialogue: parallel lists, one entry per line.
    struct Dialogues {
        std::vector<int> sidesOrder; // 0 or 1
        std::vector<std::string> texts;
        std::vector<int> charOrder; // the speaker, an index into charsSprites
    };

    std::vector<Dialogues> dials; // by story number, 0 to 22
    std::array<engine::Text*, 2> charTexts {};
    std::array<engine::Image*, 2> topBalloonImages {};
    std::array<engine::Image*, 2> charsImages {};
    std::vector<std::string> charsSprites;
    std::vector<engine::Color> charColors;
    engine::GameObject* nextButton = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* finishSentanceButton = nullptr;
    engine::Animator* anim = nullptr;

    int stageNumb = 0;
    int storyNumb = 0;
    bool finishSentance = false;
    int previousChar = 0;

    void Awake() override;
    void OnDestroy() override;

    void StartStory(int strNumb);
    void ChangeStage(bool skip);
    void FinishSentance();
    void FinishStory();

    // A dialogue is on screen (between StartStory and FinishStory).
    bool Showing() const { return m_showing; }

    // Reads data/stories.json: the speakers' pictures and colours, and the dialogues.
    // On a fault, `error` names the file and the field, and nothing is changed.
    static bool Load(const std::string& path, std::vector<Dialogues>& dialogues, std::vector<std::string>& sprites,
        std::vector<engine::Color>& colors, std::string& error);

    static constexpr float SecondsPerCharacter = 0.04f;

private:
    engine::Task TypeText(std::string text, engine::Text* textComp, bool waiting);
    bool m_showing = false;
};
