/*
 * Buys and wears closet items, has the game save, then runs a separate program that reads the save
 * with BinaryFormatter and prints it as JSON. The printed fields are compared with the game's live
 * record, so the test fails when the file means something else to that reader. The pause comes
 * before the read because it is what writes the file.
 */
#include "closet/ClosetFixture.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

class ClosetSavePeer : public ClosetFixture {
protected:
    // What BinaryFormatter reads from the game's own save file.
    nlohmann::json ReadByPeer()
    {
        const std::string command = std::string(MS_MONO) + " " + MS_PEER_EXE + " read " + (folder / "player.SaveGameFile").string();
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return {};
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << out;
        // With exceptions off, bad output parses to a discarded value, and a failed popen gives
        // null. Neither is an object, so the caller's is_object check stops the test before a
        // field is read.
        return nlohmann::json::parse(out, nullptr, false);
    }
};

TEST_F(ClosetSavePeer, BinaryFormatterReadsWhatTheClosetBoughtAndPutOn)
{
    Play();
    Give(5000);
    OpenCloset();
    DressMember(0);
    BuyItem(0, 6);
    BuyItem(3, 5);
    DressMember(3);
    BuyItem(2, 7);
    Wear(0, 6); // taken off member 0
    CloseCloset();
    Give(record().jewls + record().promoBundlePrice);
    OpenCloset();
    Tab(4);
    Tap(closet()->buyPromoBtn);
    Tap(OnScreen("BuyPromoPanel/Card/BuyButton"));
    CloseCloset();
    player()->OnApplicationPause(true);

    const auto read = ReadByPeer();
    ASSERT_TRUE(read.is_object());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(read["categories"][c]["itemsOwned"].get<std::vector<int>>(), Owned(c)) << "category " << c;
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(read["charactersCustoms"][m]["itemsInUse"].get<std::vector<int>>(), Worn(m)) << "member " << m;
    // Item 6 moved from member 0, who had {6, 0, 0, 5}, to member 3, who had {0, 0, 7, 0}.
    EXPECT_EQ(Worn(0), std::vector<int>({ 0, 0, 0, 5 }));
    EXPECT_EQ(Worn(3), std::vector<int>({ 6, 0, 7, 0 }));
    EXPECT_EQ(read["promoBudleItemsSelected"].get<std::vector<int>>(), record().promoBudleItemsSelected);
    EXPECT_TRUE(read["promotionBought"].get<bool>());
    EXPECT_EQ(read["promoBundlePrice"].get<int>(), record().promoBundlePrice);
    EXPECT_EQ(read["jewls"].get<int>(), record().jewls);
    EXPECT_EQ(read["lastTimePromotionCreated"]["ticks"].get<std::int64_t>(), record().lastTimePromotionCreated.ticks);
}

} // namespace
