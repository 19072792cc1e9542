/*
 * Keeps named timers in the systemd user manager by running systemctl and systemd-run on one
 * worker thread, so that Arm, RunNow and Disarm only queue a request and return. Requests wait in
 * a map by name, where a newer one replaces one not yet started, and the worker takes them out one
 * at a time in key order. Outcomes gather under the same mutex in three lists, which the Take
 * methods empty. Settle waits until nothing is queued or running, and the destructor lets the
 * queue drain before it joins the thread.
 */
#include "engine/UserTimers.h"

#include "engine/DateText.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {
namespace {

// systemctl's status for a unit that is not loaded: a timer already gone is no failure.
constexpr int NotLoaded = 5;
// A service manager that does not answer in this time is not going to.
constexpr auto CommandBudget = std::chrono::seconds(10);
constexpr std::size_t MaxFailureText = 300;

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string rest = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= rest.size();) {
        // With "/a:/b" the first pass ends at 2 and the next starts at 3; there find gives npos,
        // min turns that into the length 5, and start becomes 6, which ends the loop.
        const std::size_t end = std::min(rest.find(':', start), rest.size());
        const std::string dir = rest.substr(start, end - start);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The service manager expands ${NAME} and $NAME in a command's words when it runs them;
// "$$" is a plain "$", so a text that holds one reaches the command as it was written.
std::string Verbatim(const std::string& word)
{
    std::string out;
    out.reserve(word.size());
    for (char c : word) {
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

// The first line of what a command said on its standard error, kept short and printable.
std::string FirstLine(const std::string& said)
{
    std::string line = said.substr(0, said.find('\n'));
    if (line.size() > MaxFailureText)
        line.resize(MaxFailureText);
    // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 text, would compare
    // as negative and be blanked.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return line;
}

struct Ran {
    int status = -1; // the exit status; -1 when it did not start, ended by a signal or ran too long
    std::string said;
};

// Runs `argv` (searched on PATH, no shell) with its standard error read back.
Ran Run(const std::vector<std::string>& argv)
{
    Ran ran;
    int pipeEnds[2];
    // Close-on-exec keeps the pipe's own descriptors out of started programs; the copy that
    // adddup2 makes as descriptor 2 stays open in the child.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ran.said = std::string("no pipe: ") + std::strerror(errno);
        return ran;
    }
    // These pointers borrow from argv, which outlives the spawn; the null marks the end of the
    // list.
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    pid_t pid = -1;
    // The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent's write end must be closed before reading: while it is open, read never reports
    // the end of the output and every command would use up the whole budget.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (error != 0) {
        ::close(pipeEnds[0]);
        ran.said = std::string("cannot start: ") + std::strerror(error);
        return ran;
    }
    const auto deadline = std::chrono::steady_clock::now() + CommandBudget;
    auto leftMs = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    };
    // What it says, until it closes its end or the time is up.
    for (long long left = leftMs(); left > 0; left = leftMs()) {
        pollfd wait { pipeEnds[0], POLLIN, 0 };
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR)
            break;
        // A timeout or an interrupted poll goes back to the loop head, which works out the time
        // left again.
        if (ready <= 0)
            continue;
        char buffer[512];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EINTR))
            break;
        // Output past the limit is still read but dropped, so a talkative command does not block
        // on a full pipe. The size is checked before appending, so up to 4095 + 512 = 4607 bytes
        // can be kept.
        if (got > 0 && ran.said.size() < 4096)
            ran.said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    // Then its end, within the same time.
    int status = 0;
    pid_t ended = 0;
    for (;;) {
        // waitpid has no timeout of its own, so it is asked without blocking every 5 ms until the
        // deadline.
        ended = ::waitpid(pid, &status, WNOHANG);
        if (ended < 0 && errno == EINTR)
            continue;
        if (ended != 0 || leftMs() <= 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still running at the deadline: it is killed, then waited for so that no zombie stays behind.
    // The status remains -1, and the message replaces anything it had said.
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        ran.said = "gave no answer in " + std::to_string(CommandBudget.count()) + " s";
    } else if (ended != pid) {
        // SIGCHLD ignored by whoever started the game: its end, and how it went, are not known.
        ran.said = std::string("its end could not be waited for: ") + std::strerror(errno);
    } else if (WIFEXITED(status)) {
        ran.status = WEXITSTATUS(status);
    }
    return ran;
}

} // namespace

// The thread and what it shares with callers. The lock guards all the other data fields; Serve
// lets go of it while a command runs, so callers never wait for systemd just to queue something.
struct UserTimers::Worker {
    struct Request {
        enum class Kind { Disarm,
            Arm,
            Run } kind
            = Kind::Disarm;
        DateTime when;
        std::vector<std::string> command;
        std::string output;
    };

    std::mutex lock;
    std::condition_variable changed;
    std::map<std::string, Request> pending; // the latest wish for each timer
    // Set from when a request leaves pending until its outcome is stored, so Settle cannot return
    // in between.
    bool busy = false;
    bool stopping = false;
    std::vector<std::string> failures;
    std::vector<std::string> armed;
    std::vector<std::string> notes;
    // Declared last because members are built in order: Serve starts at once and needs the lock,
    // the map and the lists to exist.
    std::thread thread;

    Worker()
        : thread([this] { Serve(); })
    {
    }

    void Ask(const std::string& name, Request request)
    {
        {
            std::lock_guard guard(lock);
            // An Arm followed by a Disarm before the worker gets there leaves just the Disarm,
            // which still stops whatever was armed earlier.
            pending[name] = std::move(request);
        }
        changed.notify_all();
    }

    void Serve()
    {
        std::unique_lock guard(lock);
        for (;;) {
            changed.wait(guard, [this] { return stopping || !pending.empty(); });
            if (pending.empty())
                return; // stopping, with everything handed over
            // The extracted node owns its key and request, so both stay valid without the lock
            // even if Ask adds the same name again.
            auto next = pending.extract(pending.begin());
            busy = true;
            guard.unlock();
            const auto& request = next.mapped();
            auto failed = request.kind == Request::Kind::Run ? RunOnce(request.command) : HandOver(next.key(), request);
            guard.lock();
            busy = false;
            // An empty string means success. Only an Arm that succeeds is recorded; a successful
            // Disarm or Run leaves no trace.
            if (!failed.empty())
                (request.kind == Request::Kind::Run ? notes : failures).push_back(std::move(failed));
            else if (request.kind == Request::Kind::Arm)
                armed.push_back(next.key() + " at " + DateText(request.when));
            changed.notify_all();
        }
    }

    // A newer timer takes the older one's place: the old one goes first, whatever it was.
    static std::string HandOver(const std::string& name, const Request& request)
    {
        // systemd-run refuses a unit name that is still loaded, hence the stop before the start.
        // If the stop fails, nothing new is armed.
        const auto stop = Run(DisarmLine(name));
        if (stop.status != 0 && stop.status != NotLoaded)
            return "systemctl --user stop " + name + ": " + Outcome(stop);
        if (request.kind != Request::Kind::Arm)
            return {};
        const auto start = Run(ArmLine(name, request.when, request.command, request.output));
        if (start.status != 0)
            return "systemd-run --user " + name + ": " + Outcome(start);
        return {};
    }

    static std::string RunOnce(const std::vector<std::string>& command)
    {
        const auto ran = Run(command);
        return ran.status == 0 ? std::string() : command[0] + ": " + Outcome(ran);
    }

    static std::string Outcome(const Ran& ran)
    {
        const std::string line = FirstLine(ran.said);
        // A negative status has no exit code to show, so the text stands alone. Otherwise status 1
        // with "Access denied" reads "exit status 1 (Access denied)".
        if (ran.status < 0)
            return line.empty() ? "did not finish" : line;
        return "exit status " + std::to_string(ran.status) + (line.empty() ? "" : " (" + line + ")");
    }
};

UserTimers::UserTimers()
    : m_worker(std::make_unique<Worker>())
{
}

UserTimers::~UserTimers()
{
    {
        // Set under the lock, so the worker cannot check its condition, miss the change and then
        // sleep through the notification.
        std::lock_guard guard(m_worker->lock);
        m_worker->stopping = true;
    }
    m_worker->changed.notify_all();
    // Blocks until every queued request has been carried out; a command that hangs holds this up
    // for about the ten-second budget.
    m_worker->thread.join();
}

std::string UserTimers::Missing()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return "XDG_RUNTIME_DIR is not set, so there is no user service manager to keep a timer";
    // With an error code passed in, a path that cannot be examined counts as no socket instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_socket(std::string(runtime) + "/systemd/private", ec))
        return std::string("no user service manager (systemd --user) runs for this session (no ") + runtime + "/systemd/private)";
    for (const char* program : { "systemd-run", "systemctl" })
        if (!OnPath(program))
            return std::string(program) + " is not installed";
    return {};
}

void UserTimers::Arm(const std::string& name, DateTime when, std::vector<std::string> command, std::string output)
{
    if (!SafeName(name) || command.empty() || (!output.empty() && !SafePath(output))) {
        std::lock_guard guard(m_worker->lock);
        // A refused name may be long or hold control characters, so it goes through FirstLine
        // before it enters the message.
        m_worker->failures.push_back("a timer named \"" + FirstLine(name) + "\" with " + std::to_string(command.size())
            + " words is not handed over");
        return;
    }
    m_worker->Ask(name, { Worker::Request::Kind::Arm, when, std::move(command), std::move(output) });
}

void UserTimers::RunNow(const std::string& name, std::vector<std::string> command)
{
    // SafeName allows no colon, so the ":now" key below cannot match any timer's name. A second
    // RunNow replaces one still waiting under the same name.
    if (!SafeName(name) || command.empty())
        return;
    // Beside the timer's own wish, not in its place.
    m_worker->Ask(name + ":now", { Worker::Request::Kind::Run, {}, std::move(command), {} });
}

void UserTimers::Disarm(const std::string& name)
{
    if (!SafeName(name))
        return;
    m_worker->Ask(name, { Worker::Request::Kind::Disarm, {}, {}, {} });
}

void UserTimers::Settle()
{
    std::unique_lock guard(m_worker->lock);
    m_worker->changed.wait(guard, [this] { return m_worker->pending.empty() && !m_worker->busy; });
}

std::vector<std::string> UserTimers::TakeFailures()
{
    std::lock_guard guard(m_worker->lock);
    // Hands the list over and leaves an empty one, so each failure is reported once.
    return std::exchange(m_worker->failures, {});
}

std::vector<std::string> UserTimers::TakeArmed()
{
    std::lock_guard guard(m_worker->lock);
    return std::exchange(m_worker->armed, {});
}

std::vector<std::string> UserTimers::TakeNotes()
{
    std::lock_guard guard(m_worker->lock);
    return std::exchange(m_worker->notes, {});
}

bool UserTimers::SafePath(const std::string& path)
{
    if (path.size() < 2 || path.size() > 1000 || path.front() != '/' || path.back() == '/')
        return false;
    for (char c : path)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '-'))
            return false;
    // The added slash lets one search also catch a last step: "/a/.." becomes "/a/../" and is
    // refused, while "/a..b" passes.
    const std::string steps = path + "/";
    return steps.find("//") == std::string::npos && steps.find("/./") == std::string::npos && steps.find("/../") == std::string::npos;
}

bool UserTimers::SafeName(const std::string& name)
{
    // The name becomes part of unit names and command lines, so it may not start like an option,
    // and dots and slashes are left out too.
    if (name.empty() || name.size() > 200 || name.front() == '-')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

std::vector<std::string> UserTimers::ArmLine(const std::string& name, DateTime when, const std::vector<std::string>& command,
    const std::string& output)
{
    // The calendar syntax wants a space between date and time where DateText puts a T.
    std::string calendar = DateText(when);
    calendar[calendar.find('T')] = ' ';
    // To the second, rather than the manager's default minute; and gone once it has run.
    std::vector<std::string> line = { "systemd-run", "--user", "--quiet", "--collect", "--unit=" + name,
        "--on-calendar=" + calendar, "--timer-property=AccuracySec=1s", "--timer-property=RemainAfterElapse=no" };
    if (!output.empty())
        line.push_back("--property=StandardOutput=truncate:" + output);
    // Ends systemd-run's own options, so words of the command that start with a dash stay with the
    // command.
    line.push_back("--");
    for (const auto& word : command)
        line.push_back(Verbatim(word));
    return line;
}

std::vector<std::string> UserTimers::DisarmLine(const std::string& name)
{
    // Stopping the service as well as the timer also ends a command that the timer has already
    // started.
    return { "systemctl", "--user", "stop", "--", name + ".timer", name + ".service" };
}

} // namespace engine
