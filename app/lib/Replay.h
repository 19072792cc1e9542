#pragma once

#include "app/lib/CommandLine.h"

#include <ostream>

// --replay: plays a recorded game headless, frame by frame with its input, and checks
// that it ends as the recorded game did: the same state and the same save bytes.
namespace Replay {

// The program's exit status: 0 when the replay ended as the recording did; 1 when it
// ended otherwise (each difference named), or the recording is damaged or was made
// with other design data; 2 for a moment (--at) past its end or a data folder that
// already holds a save.
int Run(const CommandLine& options, std::ostream& out, std::ostream& errors);

} // namespace Replay
