#pragma once

#include "engine/FileExchange.h"

#include <string>

// The desktop's way of handing files over: the Downloads folder, where a browser
// puts what it downloads too. A save exported here is the file the browser's
// Import picks up, and a save the browser exported is where Import looks for it.
class DownloadsFolder final : public engine::FileExchange {
public:
    explicit DownloadsFolder(std::string folder = DefaultFolder());

    // $XDG_DOWNLOAD_DIR, else ~/Downloads when it is a folder, else the home folder.
    static std::string DefaultFolder();
    const std::string& Folder() const { return m_folder; }

    // Replaces `name` in the folder whole (AtomicFile), or leaves it as it was.
    void Offer(std::string_view name, std::span<const std::uint8_t> bytes, std::function<void(Offered)> done) override;
    void Take(std::string_view name, std::size_t maxBytes, std::function<void(Taken)> done) override;

private:
    std::string m_folder;
};
