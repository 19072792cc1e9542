/*
 * Export and import of the save are driven through the settings panel, and the results are checked
 * in the record, on screen and byte for byte on disk. The fixture installs its own folder as the
 * current exchange, so offered() is both where an export lands and where an import looks. Tests
 * begin the game, place or remove the offered file, tap a button and compare what changed with
 * bytes taken beforehand. Saves must be waited for before such bytes are read.
 */
#include "core/FlowFixture.h"
#include "core/TapOnScreen.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveTransfer.h"
#include "engine/FileExchange.h"
#include "engine/SceneManager.h"
#include "platform/DownloadsFolder.h"

#include <fstream>
#include <optional>
#include <iterator>

namespace {

// A path that cannot be opened gives an empty vector, the same as an empty file, so equal results
// alone do not prove that either file exists.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the caller taps Import.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The settings' Export save and Import save on the desktop, tapped as a player taps
// them, with the Downloads folder a folder of the test's.
class SaveExchangeOnTheDesktop : public FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        std::filesystem::create_directories(downloads);
        engine::FileExchange::SetCurrent(&exchange);
    }
    void TearDown() override
    {
        // The exchange is a member of the fixture and dies with it, so the global pointer to it is
        // cleared first.
        engine::FileExchange::SetCurrent(nullptr);
        FlowFixture::TearDown();
    }

    engine::GameObject* Control(const char* path) { return scene->engine().Find("GameScene")->Find(path); }
    // Leaves the settings panel open; a test that calls this again must tap CloseButton in
    // between.
    void TapInSettings(const char* button)
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control("HUD/SettingsButton")));
        Seconds(0.5f);
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control((std::string("Panels/SettingsPanel/Card/") + button).c_str())));
        Seconds(0.3f);
    }
    // Plays on until a new game screen is up after an import.
    void UntilPlayingAgain()
    {
        // flow() is tested before it is used, because there may be none while scenes change.
        RunUntil([this] { return engine::SceneManager::ActiveSceneIndex() == 1 && flow() && flow()->StartUpFinished(); });
        Seconds(0.5f);
    }
    // A record of another player, as another machine saved it.
    PlayerData Elsewhere()
    {
        // Starting from a copy of the current record keeps the other fields plausible; just these
        // three differ, and the import test looks for their values.
        PlayerData other = record();
        other.mealNumb = 37;
        other.tapLevel = 12;
        other.jewls = 345;
        return other;
    }

    std::filesystem::path save() { return folder / "player.SaveGameFile"; }
    std::filesystem::path offered() { return downloads / SaveTransfer::FileName; }
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path downloads = std::filesystem::temp_directory_path() / ("munch-downloads-" + std::to_string(::getpid()));
    // Must stay declared after downloads: members are initialised in declaration order, and this
    // one reads that path.
    DownloadsFolder exchange { downloads.string() };
};

TEST_F(SaveExchangeOnTheDesktop, ExportHandsOutTheSaveFileAsItIsOnDisk)
{
    Begin();
    EatMeal();
    EatMeal();
    TapInSettings("ExportButton");
    // Checked first, since two missing files would compare equal below.
    ASSERT_TRUE(std::filesystem::exists(offered()));
    EXPECT_EQ(Bytes(offered()), Bytes(save()));
    const auto read = PlayerDataFormat::Deserialize(Bytes(offered()));
    ASSERT_TRUE(read.has_value()) << read.error().ToString();
    EXPECT_EQ(read.value().mealNumb, record().mealNumb);
    EXPECT_TRUE(scene->Shows("Save exported to " + offered().string() + "."));
    std::filesystem::remove_all(downloads);
}

TEST_F(SaveExchangeOnTheDesktop, AFileThatDoesNotReadCleanlyIsRefusedAndTheGameIsUntouched)
{
    Begin();
    EatMeal();
    const std::vector<std::uint8_t> good = PlayerDataFormat::Serialize(Elsewhere());
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> bytes; // none: no file at all
        const char* notice;                             // how the notice begins
    };
    // Half of the good bytes, rounded down, makes the short file; XOR with 0xFF flips all eight
    // bits, so the first byte is sure to differ. An empty vector writes a file of no bytes, while
    // nullopt writes none.
    const std::vector<Case> cases = {
        { "cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), "Import refused: the file is not a readable save" },
        { "one byte changed in the header", [&] { auto b = good; b[0] ^= 0xFF; return b; }(), "Import refused: the file is not a readable save" },
        { "text", std::vector<std::uint8_t> { 'h', 'e', 'l', 'l', 'o' }, "Import refused: the file is not a readable save" },
        { "empty", std::vector<std::uint8_t> {}, "Import refused: the file is not a readable save" },
        { "missing", std::nullopt, "Nothing imported: there is no " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's file, without which "missing" would import the text left by
        // "empty".
        std::filesystem::remove(offered());
        if (c.bytes)
            Write(offered(), *c.bytes);
        // A save still being written could change the file between this snapshot and the
        // comparison after the tap.
        SaveManager::Instance->WaitForSaves();
        const auto before = Bytes(save());
        const int meal = record().mealNumb;
        const PlayerScript* playing = player();
        TapInSettings("ImportButton");
        // Only the beginning is compared, as the notice may go on with details such as a path.
        bool noticed = false;
        for (const auto& command : scene->Draw())
            noticed = noticed || (command.kind == engine::DrawCommand::Kind::Text && command.text.starts_with(c.notice));
        EXPECT_TRUE(noticed) << "no notice beginning \"" << c.notice << "\"";
        EXPECT_EQ(record().mealNumb, meal);
        EXPECT_EQ(Bytes(save()), before);
        // A refused import must not have set the current save aside either.
        EXPECT_FALSE(std::filesystem::exists(save().string() + SaveTransfer::KeptSuffix));
        EXPECT_EQ(player(), playing) << "the game screen was made again";
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control("Panels/SettingsPanel/Card/CloseButton")));
        // Four cases expect the same beginning, so a notice still showing would let the next one
        // pass wrongly.
        Seconds(3); // the notice goes
    }
    std::filesystem::remove_all(downloads);
}

TEST_F(SaveExchangeOnTheDesktop, ASaveFromElsewhereReplacesTheGameAndTheOldSaveIsKeptAside)
{
    Begin();
    EatMeal();
    SaveManager::Instance->WaitForSaves();
    const auto old = Bytes(save());
    const int oldMeal = record().mealNumb;
    Write(offered(), PlayerDataFormat::Serialize(Elsewhere()));
    TapInSettings("ImportButton");
    UntilPlayingAgain();
    EXPECT_EQ(record().mealNumb, 37);
    EXPECT_EQ(record().tapLevel, 12);
    EXPECT_EQ(record().jewls, 345);
    EXPECT_TRUE(scene->Shows("Save imported: playing on from it."));
    // The save replaced is beside the save, as it was.
    EXPECT_EQ(Bytes(save().string() + SaveTransfer::KeptSuffix), old);
    // Decoding the old bytes shows that they held the meal reached before the import, not the
    // imported 37.
    const auto kept = PlayerDataFormat::Deserialize(old);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept.value().mealNumb, oldMeal);
    // And the game plays on from the new record, in the file too.
    Reopen();
    FinishStartUp();
    // Still 37 after reopening, so the import reached the disk and not just the running game.
    EXPECT_EQ(record().mealNumb, 37);
    std::filesystem::remove_all(downloads);
}

} // namespace
