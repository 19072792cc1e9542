/*
 * Hands files to the page and receives files from it. Offer finishes within the call, while Take
 * stores its callback under a number and returns; the page later answers with that number through
 * ms_web_file_taken, which passes the result to Taken on the current exchange.
 */
#include "engine/web/WebFileExchange.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

WebFileExchange* g_current = nullptr;

// clang-format off
EM_JS(void, ms_files_offer, (const char* name, const std::uint8_t* bytes, int size),
    { Module.msFiles.offer(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, ms_files_take, (int id, const char* name, int maxBytes), { Module.msFiles.take(id, UTF8ToString(name), maxBytes); });
// clang-format on

} // namespace

WebFileExchange::WebFileExchange() { g_current = this; }

WebFileExchange::~WebFileExchange()
{
    if (g_current == this)
        g_current = nullptr;
}

WebFileExchange* WebFileExchange::Current() { return g_current; }

// slice copies the bytes out of the heap, so the caller's buffer need not outlive the call. done
// runs before Offer returns.
void WebFileExchange::Offer(std::string_view name, std::span<const std::uint8_t> bytes, std::function<void(Offered)> done)
{
    const std::string file(name);
    ms_files_offer(file.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    done({ true, "this browser's downloads, as " + file, {} });
}

void WebFileExchange::Take(std::string_view name, std::size_t maxBytes, std::function<void(FileExchange::Taken)> done)
{
    const int id = m_nextId++;
    // Stored before the page is asked, so that even an immediate answer finds its callback.
    m_waiting[id] = std::move(done);
    const std::string file(name);
    ms_files_take(id, file.c_str(), static_cast<int>(maxBytes));
}

void WebFileExchange::Taken(int id, FileExchange::Taken taken)
{
    auto found = m_waiting.find(id);
    if (found == m_waiting.end())
        return;
    // Moved out and erased before it runs, so the callback may itself start another Take. An
    // unknown or already answered id is ignored above.
    auto done = std::move(found->second);
    m_waiting.erase(found);
    done(std::move(taken));
}

} // namespace engine

// The page's answer to a Take: the file's bytes (the page's malloc, freed here), or
// why there are none (1 no file chosen, 2 too large, 3 unreadable).
extern "C" EMSCRIPTEN_KEEPALIVE void ms_web_file_taken(int id, std::uint8_t* bytes, int size, int failure)
{
    engine::FileExchange::Taken taken;
    // An empty file with a non-null pointer succeeds; a null pointer fails even when the code is
    // 0.
    if (failure == 0 && bytes && size >= 0) {
        taken.ok = true;
        taken.bytes.assign(bytes, bytes + size);
    } else {
        taken.error = failure == 1 ? "no file chosen" : failure == 2 ? "the file is too large to be a save"
                                                                     : "the file could not be read";
    }
    // The bytes have been copied by now, and they are freed even if no exchange is left to take
    // the answer.
    std::free(bytes);
    if (auto* exchange = engine::WebFileExchange::Current())
        exchange->Taken(id, std::move(taken));
}
