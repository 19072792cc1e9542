#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "ui/FifoRing.h"

#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

// Pools of display objects that are shown many times a second, keyed by a pool
// number: 0 damage numbers, 1 "+" numbers, 2 coins, 3 big-bite numbers, 4 tap hit
// effects, 5 Jewels. A pool starts empty, grows by one copy of its template when
// a request finds nothing free, and never shrinks.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches no other controller.
class ObjectPooler : public engine::Behaviour {
public:
    static ObjectPooler* Instance;

    struct Pool {
        int poolNumb = 0;
        const engine::GameObject* templ = nullptr; // "template" in the scene's data
        int size = 0;                              // counts every object the pool made
        engine::GameObject* spawningParent = nullptr;
    };
    std::vector<Pool> pools; // scene data

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A free object of the pool, placed at `position` (in its parent's space when
    // `localPos`, on the canvas otherwise); null when there is no such pool.
    // `rotation` is not applied.
    engine::GameObject* SpawnFromPool(int poolNumber, engine::Vector2 position, float rotation, bool localPos, bool activate);
    // Takes the object back and deactivates it. Each object goes back once per hand-out.
    void ReturnToPool(int poolNumber, engine::GameObject* obj);
    void GrowPool(Pool& pool, FifoRing<engine::GameObject*>& queue);

    int FreeCount(int poolNumber) const;
    const Pool* FindPool(int poolNumber) const;

private:
    FifoRing<engine::GameObject*>* Queue(int poolNumber);
    void BuildDictionary();

    // Few pools: a flat list of (pool number, free objects).
    std::vector<std::pair<int, FifoRing<engine::GameObject*>>> poolDictionary;
    bool m_built = false;
    engine::GameObject* objectToSpawn = nullptr;
    engine::GameObject* obj = nullptr;
};
