#include "engine/FileExchange.h"

namespace engine {
namespace {

class NoExchange final : public FileExchange {
public:
    void Offer(std::string_view, std::span<const std::uint8_t>, std::function<void(Offered)> done) override
    {
        done({ false, {}, "this game cannot hand out files here" });
    }
    void Take(std::string_view, std::size_t, std::function<void(Taken)> done) override
    {
        done({ false, {}, "this game cannot take files here" });
    }
};

FileExchange* g_current = nullptr;

} // namespace

FileExchange& FileExchange::Current()
{
    // The pointer is not owned: an exchange must be unset before it is destroyed.
    static NoExchange none;
    return g_current ? *g_current : none;
}

void FileExchange::SetCurrent(FileExchange* exchange) { g_current = exchange; }

} // namespace engine
