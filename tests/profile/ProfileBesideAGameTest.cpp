// Saving beside a game that rewrites its profile (a child process stands in
// for it, GameStandIn.cpp): a write that succeeds never makes a part of the
// game's write final nor undoes its change, and a refused one leaves the file
// as the game wrote it. Both faults were seen with the game rewriting in place
// and by a rename, when a write built on what it read without looking again.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include <chrono>
#include <csignal>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "ProfileTestFiles.h"

namespace velkin::testing {
namespace {

using SavingBesideAGame = ScratchFolder;

// The game, started with its output read through a pipe.
class Game {
public:
    Game(const char* mode, const std::string& path) {
        int out[2];
        if (::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(VELKIN_GAME_STANDIN, VELKIN_GAME_STANDIN, mode, path.c_str(), "60", nullptr);
            std::_Exit(127);
        }
        ::close(out[1]);
        m_out = out[0];
    }
    ~Game() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }

    // Its first line, once its first version is in place.
    bool Ready() { return ReadLine() == "ready"; }

    // Stops it and gives what it reported.
    std::string Stop() {
        ::kill(m_pid, SIGTERM);
        std::string report;
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_out, buffer, sizeof buffer)) > 0;)
            report.append(buffer, static_cast<std::size_t>(n));
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            report += "\n(the game failed: status " + std::to_string(status) + ")";
        return report;
    }

private:
    std::string ReadLine() {
        std::string line;
        char c;
        while (::read(m_out, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    pid_t m_pid = -1;
    int m_out = -1;
};

// The number after `name` in the report; -1 when it is not there.
long Figure(const std::string& report, const std::string& name) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + " ", 0) == 0)
            return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

TEST_F(SavingBesideAGame, NoWriteFinishesAPartOfItsWriteOrUndoesItsChange) {
    for (const char* mode : {"truncate", "rename"}) {
        SCOPED_TRACE(mode);
        const std::string path = PathOf(std::string(mode) + ".plr");
        Game game(mode, path);
        ASSERT_TRUE(game.Ready());

        int written = 0;
        std::set<int> refused;
        std::string reasons;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
        for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
            std::string reason;
            const std::string value = "Sam " + std::to_string(i);
            if (ProfileWriteString("Driver", "Driver Name", value.c_str(), path.c_str(), &reason)) {
                ++written;
            } else {
                refused.insert(i);
                if (reason.find("is being written by another program; nothing was changed, "
                                "try again.") == std::string::npos)
                    reasons += reason + "\n";
            }
        }
        const std::string report = game.Stop();
        std::printf("%s: %d written, %zu refused;\n%s\n", mode, written, refused.size(),
                    report.c_str());

        EXPECT_GT(Figure(report, "rounds"), 20) << report;
        EXPECT_EQ(Figure(report, "cut"), 0) << report;
        EXPECT_EQ(Figure(report, "undone"), 0) << report;
        // Writes go through between the game's rewrites, and a refusal says why.
        EXPECT_GT(written, 0);
        EXPECT_EQ(reasons, "");
        // What a refused write wanted to store never reached the file.
        const std::string seen = report.substr(report.find("\nseen"));
        for (int i : refused)
            EXPECT_EQ(seen.find("[Sam " + std::to_string(i) + "]"), std::string::npos) << i;
    }
}

#ifdef __linux__
// The game writes its profile in place the moment our new file takes its
// name, while our write still makes the rename durable: its change is seen
// by the next read, and a later write keeps it. A write that took the
// file's stamp after that flush took the game's stamp for its own bytes: the
// next read gave our bytes, and the next write put them back over the
// game's.
TEST_F(SavingBesideAGame, GameWritingRightAfterOurRenameIsNotTakenForOurWrite) {
    const std::string path = PathOf("quick.plr");
    const auto profile = [](const std::string& driver, int version) {
        return "[Driver]\r\nDriver Name=" + driver +
               "\r\n[Game]\r\nVersion=" + std::to_string(version) + "\r\n";
    };
    int seenByRead = 0, keptByWrite = 0;
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        WriteBytes(path, profile("Alex", 0));
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, m_folder.c_str(), IN_MOVED_TO), 0);
        const std::string game = profile("Game", round + 1);
        bool gameWrote = false;
        std::thread gameThread([&] {
            // The first rename onto the profile's name, or none within two seconds.
            alignas(inotify_event) char events[4096];
            pollfd ready{watch, POLLIN, 0};
            for (bool seen = false; !seen && ::poll(&ready, 1, 2000) > 0;) {
                const ssize_t n = ::read(watch, events, sizeof events);
                for (ssize_t at = 0; at < n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    seen = seen || (event->len > 0 && std::string(event->name) == "quick.plr");
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
                if (seen) {
                    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                    gameWrote = fd >= 0 && ::write(fd, game.data(), game.size()) ==
                                               static_cast<ssize_t>(game.size());
                    ::close(fd);
                }
            }
        });
        const bool written = ProfileWriteString("Driver", "Driver Name", "Sam", path.c_str());
        gameThread.join();
        ::close(watch);
        ASSERT_TRUE(written);
        ASSERT_TRUE(gameWrote);
        ASSERT_EQ(ReadBytes(path), game);
        seenByRead += Read(path, "Game", "Version") == std::to_string(round + 1);
        // Later, the user saves another key.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(ProfileWriteString("Driver", "Team", "Blue", path.c_str()));
        keptByWrite += ReadBytes(path).find("Version=" + std::to_string(round + 1) + "\r\n") !=
                       std::string::npos;
    }
    EXPECT_EQ(seenByRead, kRounds);
    EXPECT_EQ(keptByWrite, kRounds);
}
#endif

}  // namespace
}  // namespace velkin::testing
