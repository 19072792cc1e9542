/*
 * Hashes draw commands field by field into 64 bits, so that two frames can be compared by number;
 * a list's digest is made from its commands' digests in order.
 */
#include "engine/DrawDigest.h"

#include <cstddef>

namespace engine {
namespace {

// FNV-1a, enough to tell two frames apart.
struct Fnv {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void Add(const T& v)
    {
        Add(&v, sizeof v);
    }
};

} // namespace

std::uint64_t DrawDigest::Of(const DrawCommand& c)
{
    Fnv digest;
    // Field by field, not the whole struct at once, so padding and the text's pointer stay out of
    // the digest.
    digest.Add(c.kind);
    digest.Add(c.rect);
    digest.Add(c.color);
    digest.Add(c.cornerRadius);
    digest.Add(c.rotationDegrees);
    digest.Add(c.flipX);
    digest.Add(c.flipY);
    digest.Add(c.text.data(), c.text.size());
    // The length marks where the text ends and the next field begins.
    digest.Add(c.text.size());
    digest.Add(c.fontSize);
    digest.Add(c.align);
    digest.Add(c.bold);
    digest.Add(c.richText);
    digest.Add(c.shrinkToFit);
    digest.Add(c.fadeFrom);
    digest.Add(c.outlineColor);
    digest.Add(c.outlineWidth);
    digest.Add(c.clip);
    // With clipping off, a leftover rectangle does not change the digest.
    if (c.clip)
        digest.Add(c.clipRect);
    return digest.value;
}

std::uint64_t DrawDigest::Of(std::span<const DrawCommand> commands)
{
    Fnv digest;
    for (const DrawCommand& c : commands)
        digest.Add(Of(c));
    digest.Add(commands.size());
    return digest.value;
}

std::uint64_t DrawDigest::OfBytes(const void* data, std::size_t size)
{
    Fnv digest;
    digest.Add(data, size);
    return digest.value;
}

} // namespace engine
