#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

// The real program, run as a process of its own: the build's, or another one named
// by MS_TEST_GAME (an older build, to see a test fail on it). Its output goes to
// files in `folder`. A window opens on SDL's dummy driver, and without a display a
// message box cannot wait for a click. No session bus either: a reminder its games
// schedule stays in their notifications.json, off the tester's desktop.
class GameProcess {
public:
    struct Ended {
        int status = -1; // the exit status, 128 + the signal for a killed one, -1 while it ran past its time
        std::string out;
        std::string err;
    };

    static std::string Program()
    {
        const char* other = std::getenv("MS_TEST_GAME");
        return other && *other ? other : MS_GAME_PROGRAM;
    }

    GameProcess(const std::filesystem::path& folder, const std::string& name, std::vector<std::string> args)
        : m_out(folder / (name + ".out"))
        , m_err(folder / (name + ".err"))
    {
        args.insert(args.begin(), Program());
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=") && !entry.starts_with("SDL_VIDEODRIVER=")
                && !entry.starts_with("SDL_AUDIODRIVER=") && !entry.starts_with("DBUS_SESSION_BUS_ADDRESS=")
                && !entry.starts_with("XDG_RUNTIME_DIR="))
                env.push_back(entry);
        }
        env.push_back("SDL_VIDEODRIVER=dummy");
        env.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (auto& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int error = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(error, 0) << "cannot start " << argv[0] << ": " << std::strerror(error);
        if (error != 0)
            m_pid = -1;
    }
    ~GameProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t Pid() const { return m_pid; }

    // Waits for the end, at most `limit` of real time (then it is killed and the
    // status is -1).
    Ended Wait(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        Ended ended;
        if (m_pid <= 0)
            return ended;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        pid_t done = 0;
        while ((done = ::waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (done == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            ADD_FAILURE() << "the game ran past " << limit.count() << " s and was killed";
        } else {
            ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        m_pid = -1;
        ended.out = Read(m_out);
        ended.err = Read(m_err);
        return ended;
    }

    // Stops it where it is (SIGSTOP), and returns once it has stopped.
    void Pause()
    {
        ASSERT_GT(m_pid, 0);
        ASSERT_EQ(::kill(m_pid, SIGSTOP), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(m_pid, &status, WUNTRACED), m_pid);
        ASSERT_TRUE(WIFSTOPPED(status));
    }
    // Kills it as a crash or the system would, without a chance to save.
    void Kill()
    {
        ASSERT_GT(m_pid, 0);
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    static Ended Run(const std::filesystem::path& folder, const std::string& name, std::vector<std::string> args)
    {
        GameProcess game(folder, name, std::move(args));
        return game.Wait();
    }

    static std::string Read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_out;
    std::filesystem::path m_err;
    pid_t m_pid = -1;
};
