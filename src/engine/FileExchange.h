#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Handing the player a file and taking one from them, the machine's way: on the
// desktop a file in the Downloads folder, in the browser a download and the file
// picker. The answer may come later (the browser's picker waits for the player), so
// it comes through a callback; it may also come before the call returns.
class FileExchange {
public:
    struct Offered {
        bool ok = false;
        std::string where; // where the file went ("/home/ann/Downloads/x"), when ok
        std::string error; // why not, when !ok
    };
    struct Taken {
        bool ok = false;
        std::vector<std::uint8_t> bytes; // the file, when ok
        std::string error;               // why not ("no file chosen"), when !ok
    };

    virtual ~FileExchange() = default;
    virtual void Offer(std::string_view name, std::span<const std::uint8_t> bytes, std::function<void(Offered)> done) = 0;
    // At most `maxBytes`: a larger file is refused before it is read whole.
    virtual void Take(std::string_view name, std::size_t maxBytes, std::function<void(Taken)> done) = 0;

    // The machine's exchange; one that answers every call with an error until the
    // program sets one (headless runs and tests that set none).
    static FileExchange& Current();
    static void SetCurrent(FileExchange* exchange); // null: back to none
};

} // namespace engine
