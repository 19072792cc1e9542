/*
 * Pins down which command lines CommandLine::Parse accepts, what it stores for them, and the exact
 * message it gives for those it refuses, along with the dates ParseLocalDateTime reads. Most tests
 * run a table of cases through the parser. Each Parse call gets a fresh CommandLine, so no option
 * carries over from one case to the next. Messages are compared whole, so rewording one in the
 * parser means changing it here as well.
 */
#include "app/lib/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Covers values out of range or malformed, options without a value, unknown options, and options
// given in a mode they do not belong to.
TEST(CommandLine, RefusesBadValuesWithOneLine)
{
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Several cases sit just past a limit. 31 taps is one over 30. A run of 60 seconds from
    // 23:59:00 ends at 24:00:00, one second after the last date. The start at 23:58:30 names no
    // length, so it relies on the default run being longer than the 89 seconds left. Shard 3/3
    // fails because two seeds with one strategy make just two games.
    const Case cases[] = {
        { { "--headless", "--seconds", "ten" }, "--seconds must be a number of seconds from 0 to 2592000, not 'ten'" },
        { { "--headless", "--seconds", "-1" }, "--seconds must be a number of seconds from 0 to 2592000, not '-1'" },
        { { "--headless", "--seconds", "nan" }, "--seconds must be a number of seconds from 0 to 2592000, not 'nan'" },
        { { "--headless", "--taps", "31" }, "--taps must be a number of taps a second from 0 to 30, not '31'" },
        { { "--headless", "--seed", "-3" }, "--seed must be a whole number from 0 to 18446744073709551615, not '-3'" },
        { { "--start", "2026-02-30T10:00:00" }, "--start must be a local date and time such as 2026-12-23T08:30:00, not '2026-02-30T10:00:00'" },
        { { "--start", "yesterday" }, "--start must be a local date and time such as 2026-12-23T08:30:00, not 'yesterday'" },
        { { "--headless", "--seconds" }, "--seconds needs a value" },
        { { "--data", "" }, "--data needs a value" },
        { { "--fast" }, "unknown option '--fast' (see --help)" },
        { { "--seconds", "5" }, "--seconds is for headless runs: add --headless" },
        // Saves made after the last date the format holds could not be read back.
        { { "--headless", "--start", "9999-12-31T23:59:00", "--seconds", "60" },
            "--start is too late: the run would end after 9999-12-31T23:59:59, the last date a save can hold" },
        { { "--headless", "--start", "9999-12-31T23:58:30" },
            "--start is too late: the run would end after 9999-12-31T23:59:59, the last date a save can hold" },
        { { "--boosts" }, "--boosts is for headless runs: add --headless" },
        { { "--size", "1080x2400" }, "--size is for headless runs: add --headless" },
        { { "--simulate", "--timeout", "0.5" }, "--timeout must be a number of seconds from 1 to 86400, not '0.5'" },
        { { "--headless", "--timeout", "30" }, "--timeout is for simulations: add --simulate" },
        { { "--simulate", "--shard", "3/2" }, "--shard must be a slice such as 2/4, with K and N from 1 to 1000 and K at most N, not '3/2'" },
        { { "--simulate", "--seeds", "2", "--strategy", "bite", "--shard", "3/3" }, "--shard 3/3 has more slices than the sweep has games (2)" },
        { { "--simulate", "--results", "r", "--csv", "c" },
            "--results writes the games instead of the table: --csv and --plot are for the table, or for --merge" },
        { { "--headless", "--shard", "1/2" }, "--shard is for simulations: add --simulate" },
        { { "--merge", "a", "--seeds", "3" }, "--seeds is not for --merge, which takes the sweep's options from its files" },
        { { "--merge", "a", "b", "--simulate" }, "--simulate, --headless, --merge and --replay cannot be asked for together" },
        { { "--replay", "r", "--headless" }, "--simulate, --headless, --merge and --replay cannot be asked for together" },
        { { "--replay", "r", "--seconds", "5" }, "--seconds is not for --replay, which plays the game as it was recorded" },
        { { "--replay", "r", "--at", "5" }, "--at is the moment of the replay's --screenshot: add --screenshot" },
        { { "--at", "5" }, "--at is for replays: add --replay FILE" },
        { { "--simulate", "--record", "r" },
            "a simulation keeps its games in temporary folders: --record, --data, --screenshot, --size, --no-json and --desktop-notifications are for headless runs" },
        { { "--merge" }, "--merge needs a value" },
        { { "a.results" }, "unknown option 'a.results' (see --help)" },
    };
    // A screen size that is not two whole numbers of pixels within reach.
    for (const char* size : { "1080", "1080x", "x2400", "1080*2400", "1080x2400x3", "99x2400", "1080x4097", "-1080x2400", "1080 x 2400", "0x0" }) {
        // 99 and 4097 are one pixel beyond either limit; the other sizes mostly break the shape,
        // with a missing half, another separator, a third number, a sign or spaces.
        CommandLine options;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse({ "--headless", "--size", size }, options, error)) << size;
        // The message must quote the refused text exactly as typed, spaces and signs included.
        EXPECT_EQ(error, std::string("--size must be a width and height in pixels such as 1080x2400, each from 100 to 4096, not '") + size + "'");
    }
    for (const auto& c : cases) {
        CommandLine options;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, options, error)) << c.error;
        EXPECT_EQ(error, c.error);
        // The comparison above already fixes the text, so this guards the table itself: a message
        // with a line break would fail even if parser and table agreed on it.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, ReadsAHeadlessRun)
{
    CommandLine options;
    std::string error;
    // An assertion rather than an expectation, since the field checks below mean nothing if
    // parsing stopped part of the way.
    ASSERT_TRUE(CommandLine::Parse({ "--headless", "--seconds", "90.5", "--taps", "12", "--seed", "42", "--start",
                                       "2026-12-23T08:30:00.250", "--data", "/tmp/x", "--screenshot", "/tmp/x.png", "--no-json",
                                       "--boosts", "--size", "1536x2048", "--debug" },
        options, error))
        << error;
    EXPECT_TRUE(options.headless);
    // Exact comparison works here because 90.5 has an exact binary form; a value such as 90.1
    // would depend on how the parser rounds.
    EXPECT_EQ(options.seconds, 90.5);
    EXPECT_EQ(options.tapsPerSecond, 12);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.dataFolder, "/tmp/x");
    EXPECT_EQ(options.screenshot, "/tmp/x.png");
    // --no-json is a negative switch, so giving it must leave the option false.
    EXPECT_FALSE(options.json);
    EXPECT_TRUE(options.boosts);
    EXPECT_EQ(options.screenWidth, 1536);
    EXPECT_EQ(options.screenHeight, 2048);
    EXPECT_TRUE(options.debug);
    // start is empty unless a date was given, so this must hold before the lines below dereference
    // it.
    ASSERT_TRUE(options.start);
    EXPECT_EQ(options.start->kind, engine::DateTime::Kind::Local);
    // The fraction is read as three digits of milliseconds, so ".250" is 250; LocalDatesAsTicks
    // shows that a shorter fraction such as ".5" is refused.
    EXPECT_EQ(options.start->Millisecond(), 250);
}

TEST(CommandLine, LocalDatesAsTicks)
{
    // Ticks count from the start of year 1, ten million to the second. 1970-01-01 is 719,162 days
    // later, and 719,162 times 864,000,000,000 gives the value listed. The 2000 and 2024 cases
    // check leap days: 1 March 2000 is day 60 after New Year, counting from 0, because a century
    // year divisible by 400 keeps its 29 February.
    const std::pair<const char*, std::int64_t> cases[] = {
        { "0001-01-01T00:00:00", 0 },
        { "0001-01-02T00:00:01", engine::DateTime::TicksPerDay + engine::DateTime::TicksPerSecond },
        { "1970-01-01T00:00:00", 621'355'968'000'000'000 },
        { "2000-03-01T00:00:00", 630'874'656'000'000'000 },
        { "2024-02-29T12:00:00", 638'448'048'000'000'000 },
    };
    for (auto [text, ticks] : cases) {
        auto date = ParseLocalDateTime(text);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(date) << text;
        EXPECT_EQ(date->ticks, ticks) << text;
    }
    // 2023 has no 29 February, hours end at 23, and a trailing Z would name a time zone where just
    // local time is accepted.
    EXPECT_FALSE(ParseLocalDateTime("2023-02-29T12:00:00"));
    EXPECT_FALSE(ParseLocalDateTime("2026-12-23T24:00:00"));
    EXPECT_FALSE(ParseLocalDateTime("2026-12-23T10:00:00Z"));
    // Only the one shape: the field reader alone would take spaces, signs and short fields.
    for (const char* text : { " 2026-12-23T10:00:00", "2026-1-5T10:00:00", "2026-12-23T1:2:3", "+026-12-23T10:00:00",
             "2026-12-23T10:00:00.5", "2026-12-23T10:00:00.-12", "2026-12-23 10:00:00", "" })
        EXPECT_FALSE(ParseLocalDateTime(text)) << "'" << text << "'";
}

} // namespace

// A headless game plays one strategy; a simulation plays every one unless told which.
TEST(CommandLine, StrategiesEachRunPlays)
{
    using S = HeadlessPlayer::Strategy;
    // Without --strategy a headless run gets the cheapest strategy and a simulation gets all four,
    // in this order. A list keeps the order typed and drops repeats: "pets,cheapest,pets" becomes
    // pets, then cheapest.
    const std::pair<std::vector<std::string>, std::vector<S>> cases[] = {
        { { "--headless" }, { S::Cheapest } },
        { { "--headless", "--strategy", "pets" }, { S::PetsOnly } },
        { { "--simulate" }, { S::Cheapest, S::BestBps, S::BiteOnly, S::PetsOnly } },
        { { "--simulate", "--strategy", "bite" }, { S::BiteOnly } },
        { { "--simulate", "--strategy", "pets,cheapest,pets" }, { S::PetsOnly, S::Cheapest } },
    };
    for (const auto& [args, strategies] : cases) {
        CommandLine options;
        std::string error;
        ASSERT_TRUE(CommandLine::Parse(args, options, error)) << error;
        EXPECT_EQ(options.strategies, strategies) << args.back();
    }
}

// --merge takes every file after it; --shard and --results make a shard of a sweep.
TEST(CommandLine, ReadsAShardAndAMerge)
{
    CommandLine shard;
    std::string error;
    // Five seeds with the four default strategies make 20 games, so four slices stay within the
    // rule that a sweep cannot have more slices than games.
    ASSERT_TRUE(CommandLine::Parse({ "--simulate", "--seeds", "5", "--shard", "3/4", "--results", "r3" }, shard, error)) << error;
    EXPECT_EQ(shard.shard, 3);
    EXPECT_EQ(shard.shards, 4);
    EXPECT_EQ(shard.results, "r3");
    CommandLine merge;
    // --csv stands in the middle of the files on purpose: it takes t.csv as its own value, and r3
    // after it must still join the merge list, in the order typed.
    ASSERT_TRUE(CommandLine::Parse({ "--merge", "r1", "r2", "--csv", "t.csv", "r3" }, merge, error)) << error;
    EXPECT_TRUE(merge.merge);
    EXPECT_EQ(merge.mergeFiles, (std::vector<std::string> { "r1", "r2", "r3" }));
    EXPECT_EQ(merge.csv, "t.csv");
}
