#include "SaveTestFolder.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveFile.h"

#include <sys/stat.h>
#include <unistd.h>

using Source = SaveFile::Source;

namespace {

PlayerData RecordAtMeal(int meal)
{
    PlayerData record;
    record.mealNumb = meal;
    record.jewls = meal * 2;
    record.petsLevels.assign(25, meal % 5);
    return record;
}

std::string LinkText(const std::string& path)
{
    char text[4096];
    ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    return n < 0 ? std::string() : std::string(text, static_cast<std::size_t>(n));
}

// A player who keeps the save elsewhere (a synchronised folder) links it into the
// data folder: every save must reach the file the link points at, and the link
// must stay a link.
class LinkedSave : public SaveTestFolder {
protected:
    void SetUp() override
    {
        SaveTestFolder::SetUp();
        std::filesystem::create_directories(folder + "/data");
        std::filesystem::create_directories(folder + "/elsewhere");
        savePath = folder + "/data/player.SaveGameFile";
        target = folder + "/elsewhere/kept.save";
    }
    std::vector<std::string> Names(const std::string& sub) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder + "/" + sub))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    PlayerData Decoded(const std::string& file)
    {
        auto result = PlayerDataFormat::Deserialize(ReadRaw(file));
        EXPECT_TRUE(result.has_value()) << file << ": " << result.error().ToString();
        return result.value();
    }

    std::string savePath;
    std::string target;
};

struct LinkCase {
    const char* name;
    // Makes the save a link (perhaps through others) to the target; the target
    // holds meal 1 unless the case leaves it missing.
    std::vector<std::pair<const char*, const char*>> links; // link in the data folder -> its text
    bool targetMissing;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkedSaveKinds : public LinkedSave, public ::testing::WithParamInterface<LinkCase> { };

TEST_P(LinkedSaveKinds, SavesReachTheFileLinkedToAndTheLinkStays)
{
    const LinkCase& c = GetParam();
    if (!c.targetMissing) {
        ASSERT_TRUE(SaveFile(target).Write(RecordAtMeal(1)));
    }
    std::vector<std::pair<std::string, std::string>> made;
    for (auto [name, text] : c.links) {
        std::string link = folder + "/data/" + name;
        std::string pointsAt = text;
        if (pointsAt.starts_with("<abs>")) // the test's own folder, which only it knows
            pointsAt = folder + pointsAt.substr(5);
        ASSERT_EQ(::symlink(pointsAt.c_str(), link.c_str()), 0) << link;
        made.emplace_back(link, pointsAt);
    }
    const std::vector<std::string> dataBefore = Names("data");

    SaveFile file(savePath);
    ASSERT_TRUE(file.Write(RecordAtMeal(2)));
    ASSERT_TRUE(file.Write(RecordAtMeal(3)));
    EXPECT_TRUE(std::filesystem::equivalent(file.Target(), target)) << file.Target();

    for (const auto& [link, pointsAt] : made) {
        struct stat status { };
        ASSERT_EQ(::lstat(link.c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << link << " was replaced";
        EXPECT_EQ(LinkText(link), pointsAt);
    }
    EXPECT_EQ(Names("data"), dataBefore); // no backup or temporary file beside the link
    EXPECT_EQ(Names("elsewhere"), (std::vector<std::string> { "kept.save", "kept.save.bak" }));
    EXPECT_EQ(Decoded(target), RecordAtMeal(3));
    EXPECT_EQ(Decoded(target + ".bak"), RecordAtMeal(2));

    // The next start reads the newest record through the link.
    auto loaded = SaveFile(savePath).Load();
    EXPECT_EQ(loaded->source, Source::Save);
    EXPECT_EQ(loaded->record, RecordAtMeal(3));
    EXPECT_TRUE(Warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(EachLink, LinkedSaveKinds,
    ::testing::Values(LinkCase { "absolute", { { "player.SaveGameFile", "<abs>/elsewhere/kept.save" } }, false },
        LinkCase { "relative", { { "player.SaveGameFile", "../elsewhere/kept.save" } }, false },
        LinkCase { "through_a_second_link",
            { { "middle", "../elsewhere/kept.save" }, { "player.SaveGameFile", "middle" } }, false },
        LinkCase { "to_a_file_not_there_yet", { { "player.SaveGameFile", "../elsewhere/kept.save" } }, true }),
    [](const auto& info) { return std::string(info.param.name); });

// A linked save that cannot be read is moved aside beside the file it is, and the
// backup beside it takes its place; the link keeps pointing where it did.
TEST_F(LinkedSave, ADamagedLinkedSaveIsSetAsideBesideItsFile)
{
    ASSERT_EQ(::symlink("../elsewhere/kept.save", savePath.c_str()), 0);
    SaveFile file(savePath);
    ASSERT_TRUE(file.Write(RecordAtMeal(4)));
    ASSERT_TRUE(file.Write(RecordAtMeal(5)));
    WriteRaw(target, { 0x00, 0x01, 0x02 });

    auto loaded = SaveFile(savePath).Load();
    EXPECT_EQ(loaded->source, Source::Backup);
    EXPECT_EQ(loaded->record, RecordAtMeal(4));
    EXPECT_EQ(LinkText(savePath), "../elsewhere/kept.save");
    EXPECT_EQ(Names("data"), std::vector<std::string> { "player.SaveGameFile" });
    auto elsewhere = Names("elsewhere");
    ASSERT_EQ(elsewhere.size(), 2u);
    EXPECT_EQ(elsewhere[0], "kept.save.bak");
    EXPECT_TRUE(elsewhere[1].starts_with("kept.save.damaged-")) << elsewhere[1];

    ASSERT_TRUE(file.Write(RecordAtMeal(6)));
    EXPECT_EQ(Decoded(target), RecordAtMeal(6));
    EXPECT_EQ(LinkText(savePath), "../elsewhere/kept.save");
}

// Links that go round in a circle lead to no file: the write fails with a warning
// and neither link is replaced by a file.
TEST_F(LinkedSave, LinksInACircleAreRefusedAndStayLinks)
{
    const std::string other = folder + "/data/other";
    ASSERT_EQ(::symlink("other", savePath.c_str()), 0);
    ASSERT_EQ(::symlink("player.SaveGameFile", other.c_str()), 0);
    SaveFile file(savePath);
    EXPECT_FALSE(file.Write(RecordAtMeal(7)));
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("failed for " + savePath + " (Too many levels of symbolic links)"), std::string::npos)
        << Warnings()[0];
    EXPECT_EQ(LinkText(savePath), "other");
    EXPECT_EQ(LinkText(other), "player.SaveGameFile");
    EXPECT_EQ(Names("data"), (std::vector<std::string> { "other", "player.SaveGameFile" }));
}

} // namespace
