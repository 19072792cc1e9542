/*
 * Plays a list of games as child processes from one polling loop. Play starts a game through Start
 * while a slot is free, reaps ended children with waitpid and passes each status to Finish, which
 * fills in the game's entry and deletes its folder. The running list ties a pid to its game by
 * position, so the games must keep their order while Play runs. The loop waits for children of the
 * whole process, so nothing else may count on reaping its own child meanwhile.
 */
#include "app/lib/GamePool.h"

#include "app/lib/ChildProcess.h"
#include "app/lib/GameLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <sys/wait.h>

namespace fs = std::filesystem;

struct GamePool::Running {
    pid_t pid;
    std::size_t index;
    fs::path data;
    std::chrono::steady_clock::time_point deadline;
    bool stopped; // killed at its deadline: left out of the table
};

// Expects jobs to be at least 1, since Play starts a game only while fewer than that many run.
GamePool::GamePool(std::string self, fs::path folder, std::size_t jobs, double timeoutSeconds, std::vector<std::string> options)
    : m_self(std::move(self))
    , m_folder(std::move(folder))
    , m_jobs(jobs)
    , m_timeout(timeoutSeconds)
    , m_options(std::move(options))
{
}

// Returns false, with the reason on errors and nothing added to running, when the folder cannot be
// made or the child cannot be spawned.
bool GamePool::Start(Simulator::Game& game, std::size_t index, std::vector<Running>& running, std::ostream& errors)
{
    // Named by position, not seed: the same seed played with two strategies still gets two
    // folders, and a game refuses a data folder that another one holds.
    const fs::path data = m_folder / ("game-" + std::to_string(index));
    std::error_code fault;
    fs::create_directories(data, fault);
    std::vector<std::string> argv { m_self, "--headless" };
    argv.insert(argv.end(), m_options.begin(), m_options.end());
    for (const std::string& arg : { std::string("--seed"), std::to_string(game.run.seed), std::string("--data"), data.string(),
             std::string("--strategy"), std::string(HeadlessPlayer::StrategyName(game.run.strategy)),
             std::string("--verbose") }) // the plain lines carry the times
        argv.push_back(arg);
    std::string error;
    const pid_t pid = fault ? -1 : ChildProcess::Spawn(argv, (data / "log.txt").string(), false, error);
    if (pid < 0) {
        errors << "munch-squad: cannot start a game: " << (fault ? fault.message() : error) << '\n';
        return false;
    }
    // The budget runs from the spawn, so it covers the child's loading as well as its play.
    const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(m_timeout));
    running.push_back({ pid, index, data, std::chrono::steady_clock::now() + budget, false });
    return true;
}

// Takes the raw status from waitpid. The exit status is looked at only once death by a signal is
// ruled out, as it means nothing before that.
void GamePool::Finish(Simulator::Game& game, const Running& running, int raw, std::ostream& errors) const
{
    const std::string name = "the game of seed " + std::to_string(game.run.seed) + " (" + HeadlessPlayer::StrategyName(game.run.strategy) + ")";
    const std::string log = GameLog::Read(running.data / "log.txt");
    // A game that ended by itself just as its deadline passed was not stopped.
    game.stopped = running.stopped && !WIFEXITED(raw);
    // Tested before the signal branch: a game killed at its deadline also counts as signalled, and
    // would otherwise be reported as a crash.
    if (game.stopped) {
        // Its times so far are true, but the locations after them are unknown, not
        // unreached: the game counts for none of them.
        errors << "munch-squad: " << name << " ran past its budget of " << GameLog::Number(m_timeout)
               << " s of real time and was stopped; it is left out of the table\n";
    } else if (WIFSIGNALED(raw)) {
        game.fault = "signal " + ChildProcess::SignalName(WTERMSIG(raw));
        errors << "munch-squad: " << name << " was killed by " << game.fault << "; it is left out of the table\n";
    } else if (WEXITSTATUS(raw) != 0) {
        const std::string code = std::to_string(WEXITSTATUS(raw));
        game.fault = "exit status " + code;
        const std::string last = GameLog::LastLine(log);
        errors << "munch-squad: " << name << " exited with status " << code << (last.empty() ? "" : " (" + last + ")")
               << "; it is left out of the table\n";
    } else if (!GameLog::HasFinalState(log)) {
        game.fault = "no final state";
        errors << "munch-squad: " << name << " exited with status 0 but its log ends without its final state; it is left out of the table\n";
    } else {
        Simulator::ParseLog(log, game.run);
    }
    std::error_code ignored;
    // Done however the game ended, so the log must be read before this. A folder that cannot be
    // removed does not change the result.
    fs::remove_all(running.data, ignored);
}

GamePool::End GamePool::Play(std::vector<Simulator::Game>& games, std::ostream& errors)
{
    std::vector<Running> running;
    std::size_t next = 0;
    bool failed = false; // a game could not start: the rest are not started
    // After a failed start the loop goes on only to let the games already running end and be
    // recorded.
    while ((next < games.size() && !failed) || !running.empty()) {
        if (const int signal = ChildProcess::StopAsked()) {
            for (const auto& game : running)
                ChildProcess::Kill(game.pid);
            errors << "munch-squad: stopped by " << ChildProcess::SignalName(signal) << "; the games still running ("
                   << running.size() << ") were stopped and no table is printed\n";
            return End::Stopped;
        }
        // Starts one game a pass, so a request to stop is seen between starts. With 4 jobs and 10
        // games, four passes start games 0 to 3 and the fifth goes on to waitpid.
        if (next < games.size() && !failed && running.size() < m_jobs) {
            failed = !Start(games[next], next, running, errors);
            ++next;
            continue;
        }
        // Reaps a game that has ended, or stops those past their deadline.
        int raw = 0;
        // WNOHANG makes this return 0 at once while the children still run, which leaves time to
        // check the deadlines.
        const pid_t pid = ::waitpid(-1, &raw, WNOHANG);
        if (pid > 0) {
            const auto it = std::find_if(running.begin(), running.end(), [&](const Running& game) { return game.pid == pid; });
            if (it != running.end()) {
                Finish(games[it->index], *it, raw, errors);
                running.erase(it);
            }
            // Back to the top without sleeping, so the freed slot is filled at once.
            continue;
        }
        // An interrupted call is simply tried again on the next pass. Other errors, such as having
        // no child left, end the loop.
        if (pid < 0 && errno != EINTR)
            break;
        const auto now = std::chrono::steady_clock::now();
        for (auto& game : running)
            if (!game.stopped && now >= game.deadline) {
                ::kill(game.pid, SIGKILL);
                // The entry stays in the list until waitpid reaps the child. The flag prevents a
                // second kill and tells Finish why the game died.
                game.stopped = true;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return failed ? End::CouldNotStart : End::Played;
}
