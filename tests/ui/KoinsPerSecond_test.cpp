#include "core/GameFixture.h"

#include "engine/Text.h"
#include "ui/UIElementsAnimator.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The amount a HUD text such as "0.4/s", "12/s" or "1.5K/s" reads.
double Reads(const std::string& text)
{
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    const std::string rest(end);
    if (rest.rfind("K", 0) == 0)
        value *= 1e3;
    else if (rest.rfind("M", 0) == 0)
        value *= 1e6;
    EXPECT_EQ(rest.substr(rest.size() - 2), "/s") << text;
    return value;
}

class KoinsPerSecondHud : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
    }

    // Koins in the counter and still on the table.
    double Earned()
    {
        float koins = player()->coins;
        int decimals = player()->coinsDecimals;
        int jewels = 0;
        BigNumberCalculator numbers;
        UIElementsAnimator::Instance->Uncredited(numbers, koins, decimals, jewels);
        return koins * std::pow(1000.0, decimals);
    }

    // Plays `seconds` of frames, tapping the meal `tapsPerSecond` times a second.
    void Play(float seconds, int tapsPerSecond)
    {
        const int frames = static_cast<int>(seconds * 60);
        const int every = tapsPerSecond > 0 ? 60 / tapsPerSecond : 0;
        for (int f = 0; f < frames;) {
            if (every > 0 && f % every == 0) {
                TapMeal(); // two frames
                f += 2;
            } else {
                scene->Tick();
                f += 1;
            }
        }
    }
};

// What the HUD says a second is what the next seconds of the same play pay.
TEST_F(KoinsPerSecondHud, TheRateShownIsWhatPlayPays)
{
    struct Case {
        const char* what;
        float bps;
        int taps;
    };
    const Case cases[] = {
        { "pets alone", 16, 0 },
        { "bites alone", 0, 6 },
        { "bites and pets", 8, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        player()->petsDPSTotal = c.bps;
        player()->petsDPSTotalDecimals = 0;
        player()->tapDamage = 3; // as a few bite levels make it
        Play(8, c.taps);         // past the five seconds of bites the rate looks back on
        // Meals grow as they go: the rate read every second, against what those seconds paid.
        const double before = Earned();
        double shown = 0;
        for (int second = 0; second < 20; ++second) {
            shown += Reads(ui()->koinsPerSecondText->text()) / 20;
            Play(1, c.taps);
        }
        const double paid = (Earned() - before) / 20;
        EXPECT_GT(paid, 0.5);
        // Meals are whole: a meal half eaten at either end is the difference.
        EXPECT_NEAR(shown, paid, 0.15 * paid) << "last shown " << ui()->koinsPerSecondText->text();
    }
}

TEST_F(KoinsPerSecondHud, NothingEatenPaysNothingAndAPauseKeepsTheRate)
{
    Play(6, 0);
    EXPECT_EQ(ui()->koinsPerSecondText->text(), "0/s");
    Play(6, 5);
    const std::string tapping = ui()->koinsPerSecondText->text();
    EXPECT_GT(Reads(tapping), 0);
    // A panel over the game stops play; the rate it comes back to is the one it left.
    player()->Pause(true);
    Seconds(10);
    EXPECT_EQ(ui()->koinsPerSecondText->text(), tapping);
    player()->Pause(false);
}

TEST_F(KoinsPerSecondHud, ARateReadsToATenthOnlyWhileATenthShows)
{
    // A rate too small to show a tenth reads 0, as the counter starts, so the HUD does not
    // flip between "0/s" and "0.0/s".
    const struct {
        float koins;
        const char* reads;
    } cases[] = { { 0, "0" }, { 0.04f, "0" }, { 0.4f, "0.4" }, { 9.94f, "9.9" }, { 12, "12" } };
    for (const auto& c : cases)
        EXPECT_EQ(ui()->FormatRate(c.koins, 0), c.reads) << c.koins;
}

} // namespace
