/*
 * Maps names to samples that are either handed over ready or made by a callback at the first Find.
 * Registering a name again replaces its entry. Registrations and Clear bump the version, but
 * making a clip does not.
 */
#include "engine/AudioClipBank.h"

#include <map>

namespace engine {
namespace {

struct Clip {
    std::vector<std::int16_t> samples;
    AudioClipBank::Maker make; // empty once made
};

std::map<std::string, Clip, std::less<>>& Clips()
{
    static std::map<std::string, Clip, std::less<>> clips;
    return clips;
}
std::uint64_t version = 0;

} // namespace

void AudioClipBank::Register(std::string name, std::vector<std::int16_t> samples)
{
    Clips()[std::move(name)] = { std::move(samples), {} };
    ++version;
}

void AudioClipBank::RegisterMaker(std::string name, Maker make)
{
    Clips()[std::move(name)] = { {}, std::move(make) };
    ++version;
}

const std::vector<std::int16_t>* AudioClipBank::Find(std::string_view name)
{
    auto it = Clips().find(name);
    if (it == Clips().end())
        return nullptr;
    // Map nodes do not move, so this reference stays good even if the recipe registers other
    // names.
    Clip& clip = it->second;
    if (clip.make) {
        // Moved out first: the recipe runs once, even if it asks the bank for something.
        Maker make = std::move(clip.make);
        clip.make = nullptr;
        clip.samples = make();
    }
    return &clip.samples;
}

bool AudioClipBank::Contains(std::string_view name) { return Clips().find(name) != Clips().end(); }

bool AudioClipBank::IsMade(std::string_view name)
{
    auto it = Clips().find(name);
    // Also true while the recipe is still running, since Find empties make before calling it.
    return it != Clips().end() && !it->second.make;
}

std::size_t AudioClipBank::Count() { return Clips().size(); }
std::uint64_t AudioClipBank::Version() { return version; }

void AudioClipBank::Clear()
{
    Clips().clear();
    ++version;
}

} // namespace engine
