/*
 * Start requests the game scene asynchronously with activation off, and CanLoadNextScene turns it
 * on, doing nothing if no load has begun.
 */
#include "core/LoadingScene.h"

#include "engine/AsyncOperation.h"
#include "engine/SceneManager.h"

namespace {

constexpr int GameScene = 1;

} // namespace

void LoadingScene::Start()
{
    sceneToLoad = &engine::SceneManager::LoadSceneAsync(GameScene);
    sceneToLoad->allowSceneActivation = false;
}

void LoadingScene::CanLoadNextScene()
{
    if (sceneToLoad)
        sceneToLoad->allowSceneActivation = true;
}
