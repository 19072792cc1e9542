#pragma once

#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

namespace engine {

// Textures by key, bounded by their total pixel bytes; the least recently used
// go first. A hit moves the entry to the front without allocating, so a frame
// that draws only what it drew before allocates nothing. A null texture may be
// stored to remember that a key cannot be drawn.
class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    explicit TextureCache(std::size_t maxBytes);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const Entry* Find(const std::string& key);
    // Takes ownership of `texture`; evicts older entries to stay within the budget.
    const Entry& Insert(const std::string& key, SDL_Texture* texture);
    void Clear();

    std::size_t Size() const { return m_entries.size(); }
    std::size_t Bytes() const { return m_bytes; }

private:
    struct Slot {
        Entry entry;
        std::size_t bytes = 0;
        std::list<std::string>::iterator order;
    };
    void EvictOne();

    std::size_t m_maxBytes;
    std::size_t m_bytes = 0;
    std::list<std::string> m_order; // most recently used first
    std::unordered_map<std::string, Slot> m_entries;
};

} // namespace engine
