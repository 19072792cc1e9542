/*
 * Parses the command line and hands over to one way of running, whose return value becomes the
 * exit status.
 */
#include "app/lib/CommandLine.h"
#include "app/lib/GameRunner.h"
#include "app/lib/Merge.h"
#include "app/lib/Replay.h"
#include "app/lib/Simulator.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine options;
    std::string error;
    // Status 2 sets a bad command line apart from the 0 or 1 that Simulate returns.
    if (!CommandLine::Parse(args, options, error)) {
        std::cerr << "munch-squad: " << error << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << CommandLine::Usage() << GameRunner::FoldersText();
        return 0;
    }
    // The order decides when several modes are set: replay, merge, simulate, then headless, with
    // the window when none is.
    if (!options.replay.empty())
        return Replay::Run(options, std::cout, std::cerr);
    if (options.merge)
        return Merge::Run(options, std::cout, std::cerr);
    if (options.simulate)
        return Simulator::Simulate(options, std::cout, std::cerr);
    if (options.headless)
        return GameRunner::RunHeadless(options, std::cout, std::cerr);
    return GameRunner::RunWindow(options, std::cerr);
}
