/*
 * Starts the game on deliberately damaged or hostile data and checks that play still begins, that
 * a warning names the fault, and what becomes of the bad value or file. A test first drops the old
 * scene, rebuilds the temporary folder and plants the bad data; only then does it call StartOn,
 * which runs the game into play. Warned then searches the lines logged since that start. The
 * folder is shared by game and test, so what the game leaves there can be inspected too.
 */
#include "core/GameFixture.h"

#include "engine/Debug.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/stat.h>

namespace {

// Files the game reads besides the save: a design data file and the desktop's
// notifications file. A damaged one costs a warning line that names the file (and
// the field), never the start.
class DataFiles : public GameFixture {
protected:
    // Builds the game on `design` as its design folder and plays until play begins.
    void StartOn(const std::filesystem::path& design)
    {
        // Warned searches everything captured, so lines left from an earlier case could satisfy a
        // later one if they were not cleared before the build.
        engine::Debug::ClearCapture();
        scene = std::make_unique<engine::TestScene>();
        GameScene::Build({ folder.string(), design.string() });
        // At most 1200 ticks are given, so a start that hangs on a prompt ends in the assertion
        // below instead of looping forever.
        for (int i = 0; i < 1200 && !(player() && player()->Playing()); ++i) {
            AnswerStartPrompts();
            scene->Tick();
        }
        ASSERT_TRUE(player() && player()->Playing()) << "the game never started";
        // Tapping meals and letting a second pass exercises the game beyond loading.
        for (int i = 0; i < 20; ++i)
            TapMeal();
        Seconds(1);
    }
    static bool Warned(const std::string& text)
    {
        for (const auto& line : engine::Debug::Captured())
            if (line.warning && line.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Matches only names that begin with the prefix, directly in the folder; subfolders are not
    // searched and the order is unspecified.
    std::vector<std::string> InFolder(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(DataFiles, ADesignFileThatIsAFolderOrAPipeIsNamedAndTheGameRuns)
{
    for (const char* name : { "pets.json", "locations.json", "settings.json", "stories.json", "closet.json" }) {
        for (const bool pipe : { false, true }) {
            SCOPED_TRACE(std::string(name) + (pipe ? " as a named pipe" : " as a folder"));
            // The previous game must be gone before its folder is deleted and rebuilt.
            scene.reset();
            const auto design = folder / "design";
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            std::filesystem::copy(MS_DATA_DIR, design);
            // The real file has to go first: neither mkfifo nor create_directory can replace an
            // existing file.
            std::filesystem::remove(design / name);
            // A blocking open for reading waits on a pipe that has no writer, so a loader that
            // opened it that way would hang here.
            if (pipe)
                ASSERT_EQ(mkfifo((design / name).c_str(), 0644), 0);
            else
                std::filesystem::create_directory(design / name);
            StartOn(design);
            // A failed ASSERT inside StartOn returns only from StartOn, so the test has to stop
            // itself.
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(Warned((design / name).string() + (pipe ? ": not a regular file" : ": a folder, not a file")));
        }
    }
}

TEST_F(DataFiles, ANotificationsFileWithAFieldOfTheWrongTypeIsKeptAsideAndStartedAfresh)
{
    // Each content is paired with the fault expected after the file's path and a colon; list
    // entries are named by index from 0, as in notifications[0].id.
    const std::pair<const char*, const char*> cases[] = {
        { R"({"channels":[],"notifications":[{"id":"1","channel":"1","title":"t","text":"x","largeIcon":"","fireTime":5}]})",
            "notifications[0].id is not a whole number" },
        { R"({"channels":[],"notifications":[{"id":1,"channel":"1","title":"t","text":"x","largeIcon":"","fireTime":"soon"}]})",
            "notifications[0].fireTime is not a whole number" },
        { R"({"channels":[{"id":1,"name":"n","description":"d","importance":3}],"notifications":[]})", "channels[0].id is not a text" },
        { R"({"channels":[{"id":"1","name":"n","description":"d","importance":"high"}],"notifications":[]})",
            "channels[0].importance is not a whole number" },
        { R"({"channels":{},"notifications":[]})", "channels is not a list" },
        { "{ not json", "not valid JSON" },
    };
    for (const auto& [content, fault] : cases) {
        SCOPED_TRACE(fault);
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto file = folder / "notifications.json";
        {
            // The temporary stream closes at the end of this statement, so the content is on disk
            // before the game starts.
            std::ofstream(file) << content;
        }

        StartOn(MS_DATA_DIR);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(Warned(file.string() + ": " + fault));
        const auto aside = InFolder("notifications.json.damaged-");
        // The folder was emptied for this case, so exactly one match means the file was set aside
        // once.
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream kept(folder / aside[0]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), content);
        // Started afresh: the channel is registered again.
        std::ifstream fresh(file);
        // With exceptions off, bad JSON gives a discarded value, which the is_object check reports
        // as a test failure.
        const auto root = nlohmann::json::parse(fresh, nullptr, false);
        ASSERT_TRUE(root.is_object());
        ASSERT_EQ(root["channels"].size(), 1u);
        EXPECT_EQ(root["channels"][0]["id"], "1");
    }
}

// The settings' links open only web addresses and pages that ship with the game,
// beside settings.json: anything that leads elsewhere is refused with a line that
// names the field, and the game still runs.
TEST_F(DataFiles, ASettingsLinkOpensOnlyTheWebOrAPageBesideTheSettings)
{
    struct Case {
        const char* link;
        bool accepted;
    };
    const Case cases[] = {
        { "privacy.html", true },
        { "https://example.org/privacy", true },
        { "../privacy.html", false },
        { "design/privacy.html", false },
        { "/etc/hostname", false },
        { "file:///etc/hostname", false },
        { "javascript:alert(1)", false },
        { "missing.html", false },
        { "stories.json", false },
        { "outside.html", false }, // a link out of the folder
        { "folder.html", false },  // a folder, not a page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto design = folder / "design";
        std::filesystem::copy(MS_DATA_DIR, design);
        {
            std::ofstream(folder / "elsewhere.html") << "<p>not the game's</p>";
        }
        // The target exists and the link's name looks like an ordinary page, so only following the
        // link shows that it leaves the folder.
        std::filesystem::create_symlink(folder / "elsewhere.html", design / "outside.html");
        std::filesystem::create_directory(design / "folder.html");
        std::ifstream in(design / "settings.json");
        auto settings = nlohmann::json::parse(in);
        in.close();
        settings["links"]["privacyPolicy"] = c.link;
        {
            std::ofstream(design / "settings.json") << settings.dump(2);
        }

        StartOn(design);
        if (HasFatalFailure())
            return;
        const std::string address = ui()->settings.links[1];
        // Checks both directions: a refused link must be warned about, and an accepted one must
        // not be.
        EXPECT_EQ(Warned((design / "settings.json").string() + ": links.privacyPolicy"), !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(address, "") << "a refused file opens nothing";
        } else if (std::string(c.link).rfind("https://", 0) == 0) {
            EXPECT_EQ(address, c.link);
        } else {
            EXPECT_EQ(address, "file://" + std::filesystem::weakly_canonical(design / c.link).string());
        }
    }
}

} // namespace
