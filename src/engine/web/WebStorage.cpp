#include "engine/web/WebStorage.h"

#include "engine/Debug.h"
#include "engine/PersistentStorage.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(void, ms_storage_flush, (), { Module.msStorage.flush(); });
// clang-format on

} // namespace

std::string WebStorage::Folder() { return "/save"; }

void WebStorage::Start()
{
    PersistentStorage::SetFlusher([] { ms_storage_flush(); });
}

void WebStorage::Flush() { ms_storage_flush(); }

} // namespace engine

// The page's copy to IndexedDB ended: `reason` 1 is a full storage, 2 any other refusal.
extern "C" EMSCRIPTEN_KEEPALIVE void ms_web_persisted(int ok, int reason)
{
    if (ok) {
        engine::PersistentStorage::FlushFinished(true, {});
        return;
    }
    const char* why = reason == 1 ? "the browser's storage for this page is full"
                                  : "this browser does not keep this page's data";
    engine::Debug::LogWarning(std::string("Save: ") + why);
    engine::PersistentStorage::FlushFinished(false, why);
}
