#pragma once

#include "app/lib/CommandLine.h"

#include <span>
#include <string>

// The command line's options, one row each: the parser reads them and the help lists
// them, so a range or a mode is written in one place.
namespace CommandLineOptions {

// The kinds of run an option belongs to.
enum Mode : unsigned {
    Window = 1,
    Headless = 2,
    Simulation = 4,
    Merge = 8,
    Replay = 16,
    Every = Window | Headless | Simulation | Merge | Replay,
};

struct Option {
    const char* name;
    const char* value; // the value's placeholder in the help; nullptr: a switch
    unsigned modes;    // where it may be given; 0: any run, as it chooses which
    double min, max;   // a number's range, as "{range}" writes it in `what` and `help`
    const char* what;  // what a good value is, for the message that refuses one
    const char* help;  // one line or more, "\n" between them
    // Reads the value (empty for a switch) into `out`; false: the value is refused.
    bool (*read)(const Option& option, const std::string& value, CommandLine& out);
};

std::span<const Option> All();
const Option* Named(const std::string& name);

// "`min` to `max`", the range a number's text names.
std::string RangeText(const Option& option);
// `text` with "{range}" replaced by the option's range.
std::string WithRange(const Option& option, const char* text);

} // namespace CommandLineOptions
