/*
 * Allows one owner at a time through s_current: the first to wake claims it, creates the
 * SaveManager and starts the load, while a later one destroys itself.
 */
#include "scene/SaveOwner.h"

#include "core/save/SaveManager.h"
#include "engine/GameObject.h"

SaveOwner* SaveOwner::s_current = nullptr;

SaveOwner::SaveOwner(std::string dataFolder) : dataFolder_(std::move(dataFolder)) { }

SaveOwner::~SaveOwner()
{
    // A rejected duplicate is destroyed too, and must not clear the pointer to the surviving
    // owner.
    if (s_current == this)
        s_current = nullptr;
}

void SaveOwner::Awake()
{
    if (s_current && s_current != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    s_current = this;
    gameObject().DontDestroyOnLoad();
    // Must exist before the sequence starts, as Load() dereferences it.
    saveManager_ = std::make_unique<SaveManager>(dataFolder_);
    gameObject().StartSequence(Load());
}

engine::Task SaveOwner::Load()
{
    co_await engine::WaitFrame();
    saveManager_->LoadGame();
    // The advertising service starts here for a returning player once it exists.
    loaded_ = true;
}

bool SaveOwner::Loaded() { return s_current && s_current->loaded_; }
