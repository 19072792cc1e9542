/*
 * Starts child processes with posix_spawn and waits for them by polling, so a stop signal can cut
 * a wait short. The handlers a Watch installs write one shared flag, stopSignal, which WaitWithin
 * checks between polls and StopAsked reports. A pid from Spawn is to be reaped once, by WaitWithin
 * or by Kill, and not used afterwards, as the system may give its number to another process.
 */
#include "app/lib/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ChildProcess {
namespace {

volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

constexpr int StopSignals[] = { SIGINT, SIGTERM, SIGHUP };

} // namespace

struct Watch::Before {
    // Kept in the order of StopSignals, so the destructor puts each action back by the same index.
    struct sigaction stop[std::size(StopSignals)] {};
    struct sigaction child { };
};

Watch::Watch()
    : m_before(new Before)
{
    // Clears what an earlier Watch noted; otherwise the first WaitWithin under this one would kill
    // its child at once.
    stopSignal = 0;
    // The flags stay zero, without SA_RESTART, so a stop signal can break a blocking call with
    // EINTR; both waitpid loops below allow for that.
    struct sigaction on { };
    on.sa_handler = OnStopSignal;
    sigemptyset(&on.sa_mask);
    for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
        ::sigaction(StopSignals[i], &on, &m_before->stop[i]);
        // A signal ignored by whoever started us (a background job, nohup) stays ignored.
        if (m_before->stop[i].sa_handler == SIG_IGN)
            ::sigaction(StopSignals[i], &m_before->stop[i], nullptr);
    }
    // SIGCHLD ignored by whoever started us is ignored here too, and then the system
    // reaps every game as it ends: no exit status to wait for, no times, a table of
    // "not reached" and a success. The games are waited for with the default action.
    struct sigaction plain { };
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(SIGCHLD, &plain, &m_before->child);
}

Watch::~Watch()
{
    ::sigaction(SIGCHLD, &m_before->child, nullptr);
    for (std::size_t i = 0; i < std::size(StopSignals); ++i)
        ::sigaction(StopSignals[i], &m_before->stop[i], nullptr);
    delete m_before;
}

int StopAsked()
{
    return stopSignal;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& log, bool searchPath, std::string& error)
{
    // The pointers borrow the strings of `argv`, which outlive the call. `argv` must hold at least
    // the program's name.
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const char* into = log.empty() ? "/dev/null" : log.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, into, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Copying descriptor 1 after it is opened makes both streams share one file offset, so errors
    // and output do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int status = searchPath ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ)
                                  : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so strerror gets `status` and not errno.
    if (status != 0) {
        error = std::string(argv[0]) + ": " + std::strerror(status);
        return -1;
    }
    return pid;
}

void Kill(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
}

std::optional<int> WaitWithin(pid_t pid, std::chrono::steady_clock::duration budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0 && errno != EINTR)
            return -1;
        // Checked after waitpid, so a child that has already ended gives its status even past the
        // deadline, and a zero budget still gets one poll.
        if (stopSignal || std::chrono::steady_clock::now() >= deadline) {
            Kill(pid);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string SignalName(int signal)
{
    const char* name = ::sigabbrev_np(signal);
    return (name ? "SIG" + std::string(name) + " (" : "(") + std::to_string(signal) + ")";
}

} // namespace ChildProcess
