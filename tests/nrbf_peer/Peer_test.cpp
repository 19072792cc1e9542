/*
 * Checks the save format against a separate program, run through Mono, that reads and writes the
 * same records with BinaryFormatter. Records travel both ways: ours are written to a file and
 * printed by the peer as JSON, and the peer's are decoded by our reader. In both cases the fields
 * are compared as JSON built by hand here. A third suite compares the two encodings byte by byte.
 * The tests share one parameterized fixture, which supplies a scratch folder and starts the peer,
 * and the parameter is the record's name.
 */
#include "PeerFixtures.h"

#include "core/save/PlayerDataFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Date(engine::DateTime d) { return { { "ticks", d.ticks }, { "kind", static_cast<int>(d.kind) } }; }

template <typename T, typename F>
json List(const std::vector<T>& v, F each)
{
    // Our record holds a vector either way and cannot tell a null array from an empty one, so an
    // empty list is put down as null, the form a new record's arrays take.
    if (v.empty())
        return nullptr;
    json out = json::array();
    for (const auto& x : v)
        out.push_back(each(x));
    return out;
}
json Ints(const std::vector<int>& v)
{
    return List(v, [](int x) { return json(x); });
}
json Bools(const std::vector<bool>& v)
{
    return List(v, [](bool x) { return json(x); });
}
json Dates(const std::vector<engine::DateTime>& v)
{
    return List(v, [](engine::DateTime x) { return Date(x); });
}

// The record as the peer prints it, field by field, written out here independently
// of the format code so a misnamed or misplaced field shows up.
json ToJson(const PlayerData& p)
{
    // Fields are matched by exact key, so spellings such as "farthesLocation" and "jewls" have to
    // stay as the peer prints them.
    json j;
    j["zoneNumber"] = p.zoneNumber;
    j["mealNumb"] = p.mealNumb;
    j["lastTime"] = Date(p.lastTime);
    j["ascentionNumb"] = p.ascentionNumb;
    j["ascensionBonus"] = p.ascensionBonus;
    j["tutorialNumb"] = p.tutorialNumb;
    j["farthesLocation"] = p.farthesLocation;
    j["lastStorrySeen"] = p.lastStorrySeen;
    j["coins"] = p.coins;
    j["coinsDecimals"] = p.coinsDecimals;
    j["jewls"] = p.jewls;
    j["tapLevel"] = p.tapLevel;
    j["petsLevels"] = Ints(p.petsLevels);
    j["trainedPets"] = Bools(p.trainedPets);
    j["currentSquad"] = p.currentSquad;
    j["favoritePet"] = p.favoritePet;
    j["favoriteBestie"] = p.favoriteBestie;
    j["bestiesLevels"] = Ints(p.bestiesLevels);
    j["failedMegaMeal"] = p.failedMegaMeal;
    j["firstMegaMealReach"] = p.firstMegaMealReach;
    j["vibrations"] = p.vibrations;
    j["sound"] = p.sound;
    j["music"] = p.music;
    j["personalizeAds"] = p.personalizeAds;
    j["personalizeAdCycle"] = p.personalizeAdCycle;
    j["personalizeAdLastTimeShown"] = Date(p.personalizeAdLastTimeShown);
    j["categories"] = List(p.categories, [](const Category& c) { return json { { "itemsOwned", Ints(c.itemsOwned) } }; });
    j["charactersCustoms"] = List(p.charactersCustoms, [](const Character& c) { return json { { "itemsInUse", Ints(c.itemsInUse) } }; });
    j["lastTimePromotionCreated"] = Date(p.lastTimePromotionCreated);
    j["promoBudleItemsSelected"] = Ints(p.promoBudleItemsSelected);
    j["promotionBought"] = p.promotionBought;
    j["promoBundlePrice"] = p.promoBundlePrice;
    j["discountPercent"] = p.discountPercent;
    j["boostsCooldownsStarts"] = Dates(p.boostsCooldownsStarts);
    j["boostCosts"] = Ints(p.boostCosts);
    j["boostsActivated"] = Bools(p.boostsActivated);
    j["boostSecondsLeft"] = Ints(p.boostSecondsLeft);
    j["boostOnExit"] = Date(p.boostOnExit);
    j["lastTimeRateUs"] = Date(p.lastTimeRateUs);
    j["retention"] = p.retention;
    j["rateUsNow"] = p.rateUsNow;
    j["rateUsSkipped"] = p.rateUsSkipped;
    j["ascendAfterMM"] = p.ascendAfterMM;
    j["ascendReward"] = p.ascendReward;
    return j;
}

// With equal sizes and each expected key present, neither side can hold a field the other lacks.
// The ASSERT macros leave this helper but not the test that called it.
void ExpectSameFields(const json& expected, const json& actual)
{
    ASSERT_EQ(expected.size(), actual.size()) << actual.dump();
    for (const auto& [key, value] : expected.items()) {
        // Has to come before the lookups below, because indexing a const json object with an
        // absent key is undefined.
        ASSERT_TRUE(actual.contains(key)) << key;
        // For 0.1f the expected side holds the float widened to 0.10000000149 while the text 0.1
        // parses to the nearest double, so the two differ until the parsed one is narrowed to
        // float. Reading it as a double also accepts a whole value printed without a decimal
        // point.
        if (value.is_number_float()) // the peer prints the shortest text that reads back as the same float
            EXPECT_EQ(value.get<float>(), static_cast<float>(actual[key].get<double>())) << key;
        else
            EXPECT_EQ(value, actual[key]) << key;
    }
}

class PeerTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // Process id and record name together keep tests that run at the same time out of each
        // other's folder, which TearDown deletes.
        m_dir = fs::temp_directory_path() / ("ms-nrbf-peer-" + std::to_string(getpid()) + "-" + GetParam());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path File(const std::string& name) const { return m_dir / name; }

    // Runs the peer and returns what it printed; a failing run fails the test.
    std::string Peer(const std::string& arguments)
    {
        std::string command = std::string(MS_MONO) + " " + MS_PEER_EXE + " " + arguments;
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        // ADD_FAILURE records the failure and lets the function return; the ASSERT macros cannot
        // be used in a function that returns a value.
        if (!pipe) {
            ADD_FAILURE() << "cannot run " << command;
            return out;
        }
        char buffer[4096];
        // Reads until the peer closes its output, and only then waits for it with pclose. Just
        // standard output arrives here; error output goes wherever the test's own goes.
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        // This is a wait status, not a bare exit code, so zero means a normal exit with code 0,
        // and an end by a signal fails too.
        int status = pclose(pipe);
        EXPECT_EQ(status, 0) << command << "\n"
                             << out;
        return out;
    }

    // A file that cannot be opened gives an empty vector, so a peer that wrote nothing shows up in
    // the comparison that follows.
    static std::vector<std::uint8_t> ReadFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    // The stream closes on return, which puts the bytes on disk before the peer is started on
    // them.
    static void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path m_dir;
};

using WrittenByUs = PeerTest;
using WrittenByBinaryFormatter = PeerTest;
using SameBytes = PeerTest;

TEST_P(WrittenByUs, BinaryFormatterReadsEveryField)
{
    PlayerData record = PeerFixtures::Named(GetParam());
    WriteFile(File("ours.SaveGameFile"), PlayerDataFormat::Serialize(record));
    std::string printed = Peer("read " + File("ours.SaveGameFile").string());
    // Stops here when the peer printed nothing, since json::parse would throw on empty text.
    ASSERT_FALSE(printed.empty());
    ExpectSameFields(ToJson(record), json::parse(printed));
}

TEST_P(WrittenByBinaryFormatter, WeReadEveryField)
{
    Peer("write " + GetParam() + " " + File("theirs.SaveGameFile").string());
    auto bytes = ReadFile(File("theirs.SaveGameFile"));
    auto read = PlayerDataFormat::Deserialize(bytes);
    ASSERT_TRUE(read.has_value()) << read.error().ToString();
    // The JSON comparison names the field that differs; the direct comparison after it does not
    // depend on ToJson.
    ExpectSameFields(ToJson(PeerFixtures::Named(GetParam())), ToJson(read.value()));
    EXPECT_EQ(read.value(), PeerFixtures::Named(GetParam()));
}

TEST_P(SameBytes, AsBinaryFormatterWrites)
{
    Peer("write " + GetParam() + " " + File("theirs.SaveGameFile").string());
    auto theirs = ReadFile(File("theirs.SaveGameFile"));
    auto ours = PlayerDataFormat::Serialize(PeerFixtures::Named(GetParam()));
    // Counts the leading bytes that agree. If ours has 100 bytes and theirs is its first 90, this
    // stops at 90 and satisfies the last check, so the size check is needed as well.
    std::size_t same = 0;
    while (same < ours.size() && same < theirs.size() && ours[same] == theirs[same])
        ++same;
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_EQ(same, theirs.size()) << "first difference at byte " << same;
}

// The three suite names are aliases of one fixture class, but googletest registers tests by the
// name written, which lets each suite have its own list of records.
INSTANTIATE_TEST_SUITE_P(Records, WrittenByUs, testing::Values("sample", "fresh", "dressed"));
INSTANTIATE_TEST_SUITE_P(Records, WrittenByBinaryFormatter, testing::Values("sample", "fresh", "sparse", "dressed"));
// The sparse file has null array elements, which our record has no way to hold.
INSTANTIATE_TEST_SUITE_P(Records, SameBytes, testing::Values("sample", "fresh", "dressed"));

} // namespace
