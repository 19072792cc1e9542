#include "engine/MachineServices.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// A web address opens in a new tab, cut off from the game's page; a page of the
// design data (file:///data/...) is the same file served beside the game.
// clang-format off
EM_JS(int, ms_open_address, (const char* address), {
    let url = UTF8ToString(address);
    if (url.startsWith('file:///data/')) url = url.substring('file:///'.length);
    else if (url.startsWith('file://')) return 0;
    window.open(url, '_blank', 'noopener'); // with noopener it tells nothing back
    return 1;
});
EM_JS(int, ms_online, (), { return navigator.onLine ? 1 : 0; });
// clang-format on

} // namespace

bool MachineServices::OpenAddress(const std::string& address) { return ms_open_address(address.c_str()) != 0; }

bool MachineServices::NetworkUp() { return ms_online() != 0; }

} // namespace engine
