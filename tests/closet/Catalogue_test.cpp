/*
 * Tests loading the closet's catalogue from JSON, using the shipped closet.json and deliberately
 * spoiled copies of it. The shipped file must contain the items the closet refers to by index and
 * keep its prices within bounds. Each spoiled copy carries one kind of fault, goes through a
 * temporary file and must be refused with a message that opens with the path and the field.
 * DrawnArt::Define runs before Load in both tests, because sprite names starting with "@" have to
 * match a drawn picture.
 */
#include "closet/ClosetCatalogue.h"

#include "engine/DesignData.h"
#include "scene/DrawnArt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using nlohmann::json;

// Reads the file anew on each call, so one case's damage never reaches the next. It uses EXPECT
// because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
json Shipped()
{
    json root;
    std::string error;
    EXPECT_TRUE(engine::DesignData::ReadFile(std::string(MS_DATA_DIR) + "/closet.json", root, error)) << error;
    return root;
}

TEST(ClosetCatalogue, TheShippedCatalogueHasTheItemsTheClosetSinglesOut)
{
    DrawnArt::Define(); // the party hat is drawn
    ClosetCatalogue c;
    std::string error;
    ASSERT_TRUE(ClosetCatalogue::Load(std::string(MS_DATA_DIR) + "/closet.json", c, error)) << error;
    // The limits are indexes, not counts: a size above 6 is what makes item 6 exist.
    EXPECT_GT(c.items[0].size(), 6u);  // hat 6, starting hat 5
    EXPECT_GT(c.items[1].size(), 14u); // starting accessory 14
    EXPECT_GT(c.items[2].size(), 13u); // starting shirt 13
    EXPECT_GT(c.items[3].size(), 5u);  // wings 2 and 5
    EXPECT_EQ(c.withheld[0], std::vector<int>({ 4 }));
    EXPECT_EQ(c.withheld[2], std::vector<int>({ 4, 12 }));
    // The two lists run in parallel, so a shirt's index also finds its bundle picture.
    EXPECT_EQ(c.shirtsPromoSprites.size(), c.items[2].size());
    EXPECT_EQ(c.armsForShirts[0].size(), 4u);
    // A first item after two Mega Meals (5 Jewels each); the dearest a long-term goal.
    int cheapest = 1 << 30, dearest = 0;
    // Starts at 1 because item 0 must cost 0 and would otherwise always be the cheapest.
    for (const auto& category : c.items)
        for (std::size_t n = 1; n < category.size(); ++n) {
            cheapest = std::min(cheapest, category[n].cost);
            dearest = std::max(dearest, category[n].cost);
        }
    EXPECT_LE(cheapest, 10);
    EXPECT_GE(dearest, 300);
}

TEST(ClosetCatalogue, AFaultNamesTheFileAndTheField)
{
    // Without the drawn pictures, a good "@" sprite could be refused before the loader reaches the
    // field a case has spoiled.
    DrawnArt::Define();
    const auto path = std::filesystem::temp_directory_path() / ("closet-" + std::to_string(::getpid()) + ".json");
    // The last member is the start of the message expected after the path. It names the field by
    // its full position in the JSON, so blaming a neighbouring item fails the case.
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        std::string field;
    };
    const std::vector<Case> cases = {
        { "three names", [](json& j) { j["squadNames"].erase(0); }, "squadNames must list" },
        { "an empty name", [](json& j) { j["squadNames"][2] = ""; }, "squadNames[2] must be" },
        { "a bad fur colour", [](json& j) { j["figures"][1]["fur"] = "orange"; }, "figures[1].fur must be" },
        { "two blurs", [](json& j) { j["figures"][4]["blurs"].erase(0); }, "figures[4].blurs must list" },
        { "too few hats", [](json& j) {
             auto& hats = j["categories"][0]["items"];
             // Leaves hats 0 to 5, one fewer than the seven required.
             while (hats.size() > 6)
                 hats.erase(hats.size() - 1);
         },
            "categories[0].items must list at least 7" },
        { "an item that is no object", [](json& j) { j["categories"][1]["items"][3] = 7; }, "categories[1].items[3] must be an object" },
        { "a negative price", [](json& j) { j["categories"][1]["items"][3]["cost"] = -5; }, "categories[1].items[3].cost must be" },
        { "a price in a float", [](json& j) { j["categories"][1]["items"][3]["cost"] = 2.5; }, "categories[1].items[3].cost must be" },
        { "a priced item 0", [](json& j) { j["categories"][3]["items"][0]["cost"] = 10; }, "categories[3].items[0].cost must be 0" },
        { "no picture", [](json& j) { j["categories"][3]["items"][2]["sprite"] = ""; }, "categories[3].items[2].sprite must be" },
        { "a drawn picture the game lacks", [](json& j) { j["categories"][0]["items"][3]["sprite"] = "@no-such-hat"; }, "categories[0].items[3].sprite must be" },
        { "three arms", [](json& j) { j["categories"][2]["items"][5]["arms"].erase(0); }, "categories[2].items[5].arms must list" },
        { "shirt 0 without arms", [](json& j) { j["categories"][2]["items"][0]["arms"] = json::array(); }, "categories[2].items[0].arms must list 4" },
        { "no promo picture", [](json& j) { j["categories"][2]["items"][7].erase("promo"); }, "categories[2].items[7].promo must be" },
        { "a bad blur", [](json& j) { j["categories"][2]["items"][7]["blurFront"] = "#12"; }, "categories[2].items[7].blurFront must be" },
        { "a far offset", [](json& j) { j["categories"][1]["items"][1]["at"] = { 0, 9000 }; }, "categories[1].items[1].at must be" },
        { "a withheld item 0", [](json& j) { j["withheld"][0] = { 0 }; }, "withheld[0] must name" },
        { "a withheld item past the end", [](json& j) { j["withheld"][2] = { 99 }; }, "withheld[2] must name" },
    };
    for (const auto& c : cases) {
        json spoiled = Shipped();
        c.spoil(spoiled);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Load opens it.
        std::ofstream(path) << spoiled.dump();
        ClosetCatalogue out;
        std::string error;
        EXPECT_FALSE(ClosetCatalogue::Load(path.string(), out, error)) << c.what;
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the message begins with the path and field.
        EXPECT_EQ(error.rfind(path.string() + ": " + c.field, 0), 0u) << c.what << ": " << error;
    }
    // Text that does not parse has no field to name, so here the whole message is compared.
    std::ofstream(path) << "{ not json";
    ClosetCatalogue out;
    std::string error;
    EXPECT_FALSE(ClosetCatalogue::Load(path.string(), out, error));
    EXPECT_EQ(error, path.string() + ": not valid JSON");
    std::filesystem::remove(path);
}

} // namespace
