/*
 * Keeps one queue of free display objects per pool number and lends them out. SpawnFromPool takes
 * an object from the queue, or has GrowPool make one copy of the template when none is free, and
 * ReturnToPool deactivates the object and queues it again. The queues are built once, by Start or
 * by an earlier request, whichever comes first.
 */
#include "ui/ObjectPooler.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"

#include <string>

ObjectPooler* ObjectPooler::Instance = nullptr;

void ObjectPooler::Awake()
{
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void ObjectPooler::OnDestroy()
{
    // A duplicate destroyed by Awake also ends up here, and must not clear the pointer to the
    // pooler that stays.
    if (Instance == this)
        Instance = nullptr;
}

void ObjectPooler::Start() { BuildDictionary(); }

void ObjectPooler::BuildDictionary()
{
    if (m_built)
        return;
    m_built = true;
    // Entries that share a number share one queue; FindPool and growth then use the first of them.
    for (const auto& pool : pools) {
        bool known = false;
        for (const auto& entry : poolDictionary)
            known = known || entry.first == pool.poolNumb;
        if (!known)
            poolDictionary.emplace_back(pool.poolNumb, FifoRing<engine::GameObject*>());
    }
}

FifoRing<engine::GameObject*>* ObjectPooler::Queue(int poolNumber)
{
    BuildDictionary();
    for (auto& entry : poolDictionary)
        if (entry.first == poolNumber)
            return &entry.second;
    return nullptr;
}

const ObjectPooler::Pool* ObjectPooler::FindPool(int poolNumber) const
{
    for (const auto& pool : pools)
        if (pool.poolNumb == poolNumber)
            return &pool;
    return nullptr;
}

// Does not build the queues, so it gives 0 before the first build as well as for an unknown
// number.
int ObjectPooler::FreeCount(int poolNumber) const
{
    for (const auto& entry : poolDictionary)
        if (entry.first == poolNumber)
            return static_cast<int>(entry.second.size());
    return 0;
}

engine::GameObject* ObjectPooler::SpawnFromPool(int poolNumber, engine::Vector2 position, float, bool localPos, bool activate)
{
    auto* queue = Queue(poolNumber);
    if (!queue) {
        engine::Debug::LogWarning("Pool with tag " + std::to_string(poolNumber) + " doesn't exist");
        return nullptr;
    }
    if (queue->empty()) {
        for (auto& pool : pools) {
            if (pool.poolNumb == poolNumber) {
                GrowPool(pool, *queue);
                break;
            }
        }
    }
    if (queue->empty())
        return nullptr; // a pool without a template cannot grow
    objectToSpawn = queue->Pop();
    if (localPos)
        objectToSpawn->Rect().anchoredPosition = position;
    else
        objectToSpawn->Rect().SetPosition(position);
    // Placed first and activated after, so the object never shows at its previous position.
    // Without `activate`, the caller has to switch it on.
    if (activate)
        objectToSpawn->SetActive(true);
    return objectToSpawn;
}

void ObjectPooler::ReturnToPool(int poolNumber, engine::GameObject* object)
{
    auto* queue = Queue(poolNumber);
    assert(queue && "an object goes back to the pool it came from");
    // Nothing here looks for the object in the queue: returned twice, it would be handed to two
    // callers at once.
    queue->Push(object);
    object->SetActive(false);
}

void ObjectPooler::GrowPool(Pool& pool, FifoRing<engine::GameObject*>& queue)
{
    if (!pool.templ || !pool.spawningParent)
        return;
    obj = &engine::GameObject::Instantiate(*pool.templ, *pool.spawningParent);
    obj->SetActive(false);
    pool.size += 1;
    queue.Push(obj);
}
