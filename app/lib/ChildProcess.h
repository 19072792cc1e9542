#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// Starting and stopping the processes a simulation plays its games in (and gnuplot).
namespace ChildProcess {

// Starts `argv` with its standard output and errors into `log` (or thrown away); -1
// when it cannot start, with the reason in `error`.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& log, bool searchPath, std::string& error);

// Waits for `pid` for at most `budget`, or until a stop is asked for, then kills it.
// The exit status, -1 when it did not exit by itself, nullopt when it was killed.
std::optional<int> WaitWithin(pid_t pid, std::chrono::steady_clock::duration budget);

// Kills `pid` and waits for it to end.
void Kill(pid_t pid);

// "SIGSEGV (11)".
std::string SignalName(int signal);

// The signal that asked the run to stop (Ctrl-C, a kill, a closed terminal), or 0.
int StopAsked();

// While one lives: a stop asked of the run is noted for StopAsked, instead of ending
// it, so the games can be stopped with it; and the games' ends can be waited for
// even when whoever started us ignores SIGCHLD.
class Watch {
public:
    Watch();
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    struct Before;
    Before* m_before;
};

} // namespace ChildProcess
