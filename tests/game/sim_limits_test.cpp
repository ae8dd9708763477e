// The simulator's limits: the smallest client area in which a game ends, and the
// refusal of smaller ones; refusals that say why; many screenshots on one command line;
// Ctrl+C, which ends a run with status 130 and a trace of whole lines.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/play_field.h"
#include "sim/sim_game.h"
#include "tests/support/files.h"

#ifndef SKIRMISH_SIM
#error "SKIRMISH_SIM must name the skirmish-sim binary"
#endif

namespace {

struct TRun {
    int Status = -1;  // -1: ended by a signal
    std::string Out;
    std::string Err;
};

class SimLimitsTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir + name; }

    // Runs skirmish-sim with `args`, without a shell (a command line may be longer than a
    // shell takes); `sigintAfter` > 0: SIGINT once that many bytes of standard output
    // have come, which is read to its end.
    TRun Run(const std::vector<std::string>& args, size_t sigintAfter = 0) const
    {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        const std::string err = Path("err.txt");
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::freopen(err.c_str(), "wb", stderr);
            signal(SIGINT, SIG_DFL);
            std::vector<char*> argv{const_cast<char*>(SKIRMISH_SIM)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(SKIRMISH_SIM, argv.data());
            _exit(127);
        }
        close(out[1]);
        TRun run;
        char buffer[65536];
        bool sent = false;
        size_t total = 0;
        for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0)
                break;
            run.Out.append(buffer, static_cast<size_t>(got));
            total += static_cast<size_t>(got);
            if (sigintAfter > 0 && !sent && total >= sigintAfter) {
                kill(pid, SIGINT);
                sent = true;
            }
            // Only the end of a long output is kept.
            if (sigintAfter > 0 && run.Out.size() > 1000000)
                run.Out.erase(0, run.Out.size() - 100000);
        }
        close(out[0]);
        int raw = 0;
        waitpid(pid, &raw, 0);
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.Err = FileText(err);
        std::remove(err.c_str());
        return run;
    }

    SimLimitsTest() { std::filesystem::create_directories(dir); }
    ~SimLimitsTest() override { std::filesystem::remove_all(dir); }

    const std::string dir = ::testing::TempDir() + "skirmish_sim_limits_" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
};

// The ship's size is the smallest field: there, and in fields only just wider or higher
// (the first enemy column turning in place or sweeping), a game without input ends.
TEST(SmallestPlayField, IsTheShipsSizeAndAGameThereEnds)
{
    {
        const TSimGame game;
        const TPlayFieldSize smallest = SmallestPlayField();
        EXPECT_EQ(smallest.Width, 66);
        EXPECT_EQ(smallest.Height, 57);
    }
    const struct {
        int Width;
        int Height;
    } sizes[] = {{66, 57}, {66, 453}, {688, 57}, {73, 453}, {74, 453}, {75, 300}, {110, 58}, {130, 453}, {688, 453}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
        TSimGameSettings settings;
        settings.ClientWidth = size.Width;
        settings.ClientHeight = size.Height;
        TSimGame game(settings);
        for (int turn = 0; turn < 20000 && !game.Ended(); ++turn)
            game.Turn({});
        ASSERT_TRUE(game.Ended());
        EXPECT_STREQ(game.Ending(), "lost");
    }
}

TEST_F(SimLimitsTest, ClientAreasSmallerThanTheShipAreRefused)
{
    for (const char* size : {"30x453", "688x1", "0x0", "65x453", "688x56"}) {
        SCOPED_TRACE(size);
        const TRun run = Run({"--client", size, "--frames", "5", "--trace", Path("trace.jsonl")});
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "skirmish-sim: --client: at least 66x57, the size of the player's ship: the ship must fit "
                           "in the client area for the enemies to reach it and the game to end\n");
        // Refused before any output is made.
        EXPECT_FALSE(std::filesystem::exists(Path("trace.jsonl")));
    }
    const TRun run = Run({"--client", "66x57", "--trace", "-"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("{\"end\":\"lost\""), std::string::npos);
}

// Every refusal says why, from the project's own texts.
TEST_F(SimLimitsTest, RefusalsNameTheirReason)
{
    std::filesystem::create_directories(Path("folder"));
    const std::string longName(300, 'a');
    const struct {
        std::vector<std::string> Args;
        int Status;
        std::string Message;
    } cases[] = {
        {{"--frames", "1", "--trace", Path("folder")},
         2,
         "cannot write the trace '" + Path("folder").substr(0, 40) + "...': Is a directory"},
        {{"--frames", "1", "--trace", longName},
         2,
         "cannot write the trace '" + longName.substr(0, 40) + "...': File name too long"},
        {{"--frames", "1", "--trace", Path("no/such/folder/t.jsonl")}, 2, "No such file or directory"},
        {{"--frames", "3", "--trace", "/dev/full"}, 1, "cannot write the trace '/dev/full': No space left on device"},
        {{"--frames", "1", "--screenshot", "1:" + Path("folder")}, 1, "': Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.back());
        const TRun run = Run(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
}

// The check that no two outputs share a file looks each name up once: twenty thousand
// screenshots start at once, and a shared file among them is still found.
TEST_F(SimLimitsTest, ManyScreenshotsAreCheckedEachOnce)
{
    std::vector<std::string> args{"--frames", "1"};
    for (int i = 1; i <= 20000; ++i) {
        args.push_back("--screenshot");
        args.push_back(std::to_string(i) + ":" + Path("s" + std::to_string(i) + ".bmp"));
    }
    TRun run = Run(args);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.rfind("skirmish-sim: no screenshot of frame 2 for '", 0), 0u) << run.Err;
    EXPECT_TRUE(std::filesystem::exists(Path("s1.bmp")));

    args.push_back("--screenshot");
    args.push_back("20001:" + dir + "./s7.bmp");
    run = Run(args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "skirmish-sim: the screenshot of frame 7 and the screenshot of frame 20001 need two different "
                       "files\n");
}

// Ctrl+C ends the run after the turn it is in, as SIGINT ends a program (status 130), with
// the trace's lines whole and nothing said.
TEST_F(SimLimitsTest, CtrlCEndsWithStatus130AndWholeLines)
{
    for (const size_t after : {size_t{1}, size_t{300000}, size_t{2000000}}) {
        SCOPED_TRACE(after);
        const TRun run = Run({"--restart", "--frames", "1000000000", "--trace", "-"}, after);
        EXPECT_EQ(run.Status, 130);
        EXPECT_EQ(run.Err, "");
        ASSERT_FALSE(run.Out.empty());
        EXPECT_EQ(run.Out.back(), '\n');
        const size_t last = run.Out.rfind('\n', run.Out.size() - 2);
        EXPECT_EQ(run.Out.compare(last + 1, 8, "{\"turn\":"), 0) << run.Out.substr(last + 1, 60);
    }
}

}  // namespace
