#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

#include <memory>
#include <string>

class SaveManager;

// Keeps the save owner alive for the whole run, across scene loads, and runs its
// start: one frame after it wakes, the record is read (or made) and written back.
class SaveOwner : public engine::Behaviour {
public:
    explicit SaveOwner(std::string dataFolder);
    ~SaveOwner() override;

    void Awake() override;

    SaveManager* manager() const { return saveManager_.get(); }
    // The record is loaded and complete; the game scene may start.
    static bool Loaded();
    static bool Exists() { return s_current != nullptr; }

private:
    engine::Task Load();

    std::string dataFolder_;
    std::unique_ptr<SaveManager> saveManager_;
    bool loaded_ = false;
    static SaveOwner* s_current;
};
