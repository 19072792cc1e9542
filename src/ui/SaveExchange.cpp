/*
 * Passes the save between SaveTransfer and the platform's file exchange, and reports each outcome
 * as a notice. Export makes the bytes first and then offers them as a file; import takes a file,
 * has it checked and, on success, reloads the game. Both finish in callbacks, so the result may
 * arrive after the function has returned.
 */
#include "ui/SaveExchange.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveTransfer.h"
#include "engine/Debug.h"
#include "engine/FileExchange.h"
#include "engine/GameObject.h"
#include "engine/Required.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "ui/UIManager.h"

#include <string>

namespace {

constexpr int LoadingScene = 0;

void Notice(const std::string& message)
{
    engine::Debug::Log(message);
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->ShowNotice(message);
}

// The game screen goes with the scene (the loading screen has no HUD): the notice
// waits for the new one, on the save owner's object, which stays.
engine::Task NoticeOnTheNewScreen(std::string message)
{
    // The old HUD may still be there in this frame and would satisfy the wait below at once,
    // losing the notice with the old scene.
    co_await engine::WaitFrame();
    co_await engine::WaitUntil([] { return UIManager::Instance && UIManager::Instance->noticeBanner; });
    co_await engine::WaitFrame();
    Notice(message);
}

} // namespace

void SaveExchange::ExportSave()
{
    auto* save = engine::Required(SaveManager::Instance);
    if (!save)
        return;
    // A failure to make the bytes ends here, before the player is offered a file.
    const engine::Expected<std::vector<std::uint8_t>> bytes = SaveTransfer(*save).Export();
    if (!bytes) {
        Notice("Export failed: " + bytes.error().message + ".");
        return;
    }
    engine::FileExchange::Current().Offer(SaveTransfer::FileName, *bytes, [](engine::FileExchange::Offered offered) {
        Notice(offered.ok ? "Save exported to " + offered.where + "." : "Export failed: " + offered.error + ".");
    });
}

void SaveExchange::ImportSave()
{
    // The size limit goes along with the request, so it applies to the file before Import sees its
    // bytes.
    engine::FileExchange::Current().Take(SaveTransfer::FileName, PlayerDataFormat::MaxFileBytes, [](engine::FileExchange::Taken taken) {
        if (!taken.ok) {
            Notice("Nothing imported: " + taken.error + ".");
            return;
        }
        // Looked up inside the callback, since the save owner is needed when the file arrives, not
        // when it is asked for.
        auto* save = engine::Required(SaveManager::Instance);
        if (!save)
            return;
        const engine::Expected<SaveTransfer::Imported> imported = SaveTransfer(*save).Import(taken.bytes);
        if (!imported) {
            Notice(imported.error().message);
            return;
        }
        // Every controller holds what it took from the record at its start.
        save->gameObject().StartSequence(NoticeOnTheNewScreen(imported->message));
        // Comes after the sequence has been started, on an object that outlives the scene, so the
        // notice survives the load.
        engine::SceneManager::LoadScene(LoadingScene);
    });
}
