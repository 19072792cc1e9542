/*
 * Keeps textures in a map and their keys in a recency list, each slot holding an iterator to its
 * own list node. Find refreshes an entry, Insert expects a key that is not stored yet, and
 * eviction works from the back of the list.
 */
#include "engine/sdl/TextureCache.h"

#include <cassert>

namespace engine {

TextureCache::TextureCache(std::size_t maxBytes)
    : m_maxBytes(maxBytes)
{
}

TextureCache::~TextureCache() { Clear(); }

const TextureCache::Entry* TextureCache::Find(const std::string& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    // Splicing moves the node itself, so the iterator kept in the slot stays valid.
    m_order.splice(m_order.begin(), m_order, it->second.order);
    return &it->second.entry;
}

const TextureCache::Entry& TextureCache::Insert(const std::string& key, SDL_Texture* texture)
{
    assert(m_entries.find(key) == m_entries.end());
    Slot slot;
    slot.entry.texture = texture;
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &slot.entry.width, &slot.entry.height);
    // Even an empty entry costs something, so a stream of unique failures cannot grow without bound.
    slot.bytes = static_cast<std::size_t>(slot.entry.width) * static_cast<std::size_t>(slot.entry.height) * 4 + 64;
    // A texture larger than the whole budget empties the cache and is stored all the same.
    // Pointers to evicted entries dangle, so hold none across an Insert.
    while (!m_entries.empty() && m_bytes + slot.bytes > m_maxBytes)
        EvictOne();
    m_order.push_front(key);
    slot.order = m_order.begin();
    m_bytes += slot.bytes;
    return m_entries.emplace(key, slot).first->second.entry;
}

void TextureCache::EvictOne()
{
    auto it = m_entries.find(m_order.back());
    assert(it != m_entries.end());
    if (it->second.entry.texture)
        SDL_DestroyTexture(it->second.entry.texture);
    m_bytes -= it->second.bytes;
    m_entries.erase(it);
    m_order.pop_back();
}

void TextureCache::Clear()
{
    while (!m_entries.empty())
        EvictOne();
}

} // namespace engine
