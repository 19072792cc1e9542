#include "engine/AudioClipBank.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, std::vector<std::int16_t>, std::less<>>& Clips()
{
    static std::map<std::string, std::vector<std::int16_t>, std::less<>> clips;
    return clips;
}
std::uint64_t version = 0;

} // namespace

void AudioClipBank::Register(std::string name, std::vector<std::int16_t> samples)
{
    Clips()[std::move(name)] = std::move(samples);
    ++version;
}

const std::vector<std::int16_t>* AudioClipBank::Find(std::string_view name)
{
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : &it->second;
}

std::size_t AudioClipBank::Count() { return Clips().size(); }
std::uint64_t AudioClipBank::Version() { return version; }

} // namespace engine
