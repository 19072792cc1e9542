#pragma once

#include "engine/FileExchange.h"

#include <map>

namespace engine {

// The browser's way of handing files over: a download of the file, and the page's
// file picker, whose answer comes once the player has chosen (or given up).
class WebFileExchange final : public FileExchange {
public:
    void Offer(std::string_view name, std::span<const std::uint8_t> bytes, std::function<void(Offered)> done) override;
    void Take(std::string_view name, std::size_t maxBytes, std::function<void(Taken)> done) override;

    // The page's answer to Take number `id` (page.js).
    void Taken(int id, FileExchange::Taken taken);
    static WebFileExchange* Current();

    WebFileExchange();
    ~WebFileExchange() override;

private:
    std::map<int, std::function<void(FileExchange::Taken)>> m_waiting;
    int m_nextId = 1;
};

} // namespace engine
