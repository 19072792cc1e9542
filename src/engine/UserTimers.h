#pragma once

#include "engine/DateTime.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The machine's own scheduler, for what must happen after the game has quit: on the
// desktop, transient timers of the user's service manager (systemd-run --user); the
// browser has none (web/WebUserTimers.cpp). Asking never waits: the commands run one
// after another on a thread of their own, and the destructor lets the ones asked for
// finish, each within a few seconds, so a timer armed as the game quits is not lost.
class UserTimers {
public:
    UserTimers();
    ~UserTimers();
    UserTimers(const UserTimers&) = delete;
    UserTimers& operator=(const UserTimers&) = delete;

    // Why this session has no scheduler to hand timers to, or empty when it has one.
    static std::string Missing();

    // Runs `command` (an argument vector, never a shell line) at the local time `when`,
    // in place of whatever the timer `name` held. A name is letters, digits and '-'.
    // What the command writes on its standard output goes to the file `output` (a
    // SafePath), when one is given.
    void Arm(const std::string& name, DateTime when, std::vector<std::string> command, std::string output = {});
    // Removes the timer `name`, fired or not; one that is not there is no failure.
    void Disarm(const std::string& name);
    // Runs `command` now, on the timers' thread, as one step of what `name` stands for.
    // What it was for may be gone by then, so its failure is a note, not a failure.
    void RunNow(const std::string& name, std::vector<std::string> command);
    // Waits until every Arm and Disarm asked so far has been handed over.
    void Settle();
    // What went wrong since the last call, for the caller to log on its own thread.
    std::vector<std::string> TakeFailures();
    // The timers armed since the last call, each as "NAME at DATE".
    std::vector<std::string> TakeArmed();
    // How the commands run now went, when they failed.
    std::vector<std::string> TakeNotes();

    static bool SafeName(const std::string& name);
    // An absolute, plain path (letters, digits, '/', '.', '_' and '-', no empty, "." or
    // ".." step), which the manager takes as it is written.
    static bool SafePath(const std::string& path);
    // The command lines the service manager is handed, as argument vectors.
    static std::vector<std::string> ArmLine(const std::string& name, DateTime when, const std::vector<std::string>& command,
        const std::string& output = {});
    static std::vector<std::string> DisarmLine(const std::string& name);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

} // namespace engine
