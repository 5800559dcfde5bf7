#include "platform/sim/sim_desktop.h"
#include "team/team_launch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

void PrintTo(const LaunchResult& r, std::ostream* out) {
    *out << "{" << r.number << ", " << r.processId << ", \"" << r.failure << "\"}";
}
void PrintTo(const LaunchSequence::Started& s, std::ostream* out) { *out << "{" << s.number << ", " << s.tick << "}"; }
void PrintTo(const LaunchCommand& c, std::ostream* out) {
    *out << "{" << c.program << " | " << c.commandLine << " | " << c.workingFolder << "}";
}

namespace {

TEST(TeamLaunch, PlansFromTheMembersSettings) {
    struct Case {
        LaunchSettings settings;
        std::optional<LaunchCommand> command;
        std::string problem;
    };
    const Case cases[] = {
        {{R"(C:\Games\Wow\wow.exe)", "-login Zoë", ""},
         LaunchCommand{R"(C:\Games\Wow\wow.exe)", R"("C:\Games\Wow\wow.exe" -login Zoë)", R"(C:\Games\Wow)"},
         ""},
        {{R"(C:\Program Files\G\g.exe)", R"("a b"  c)", R"(D:\Saves Zoë)"},
         LaunchCommand{R"(C:\Program Files\G\g.exe)", R"("C:\Program Files\G\g.exe" "a b" c)", R"(D:\Saves Zoë)"},
         ""},
        {{"c:/games/g.exe", "", ""}, LaunchCommand{"c:/games/g.exe", R"("c:/games/g.exe")", "c:/games"}, ""},
        {{R"(C:\g.exe)", "", ""}, LaunchCommand{R"(C:\g.exe)", R"("C:\g.exe")", R"(C:\)"}, ""},
        {{R"(\\server\share\g.exe)", "", ""},
         LaunchCommand{R"(\\server\share\g.exe)", R"("\\server\share\g.exe")", R"(\\server\share)"},
         ""},
        {{"", "-a", R"(C:\)"}, std::nullopt, "No program is set."},
        {{"g.exe", "", R"(C:\)"}, std::nullopt, "The program must be given with its full path."},
        {{R"(Games\g.exe)", "", ""}, std::nullopt, "The program must be given with its full path."},
        {{R"(C:g.exe)", "", ""}, std::nullopt, "The program must be given with its full path."},
        {{R"(\g.exe)", "", ""}, std::nullopt, "The program must be given with its full path."},
        {{R"(C:\a"b\g.exe)", "", ""}, std::nullopt, "The program's path cannot contain a quote."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.program + " " + c.settings.arguments);
        const LaunchPlan plan = planLaunch(c.settings);
        EXPECT_EQ(plan.command, c.command);
        EXPECT_EQ(plan.problem, c.problem);
    }
}

// Three members on the simulated desktop: which run is set by the test, and
// a launch starts the member's program.
class LaunchSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }

    std::map<int, LaunchSettings> settings{
        {1, {R"(C:\Games\g.exe)", "-name Tank", ""}},
        {2, {R"(C:\Games\g.exe)", "-name Healer", ""}},
        {3, {R"(D:\Other\h.exe)", "", ""}},
    };
    std::set<int> running;
    LaunchActions actions{
        [this](int number) { return running.count(number) > 0; },
        [this](int number) { return launchClient(number, settings.at(number)); },
    };
    LaunchSequence sequence;

    std::vector<LaunchResult> stepAt(std::uint32_t ms) {
        sim::advance(ms - static_cast<std::uint32_t>(sim::now()));
        return stepLaunches(sequence, platform::tickCount(), actions);
    }
};

TEST_F(LaunchSequenceTest, MembersNotRunningStartOneAfterAnotherWithTheDelay) {
    running = {2};
    queueLaunches(sequence, {1, 2, 3}, 2000, actions);
    EXPECT_EQ(sequence.queued, (std::vector<int>{1, 3}));
    EXPECT_EQ(stepAt(0), (std::vector<LaunchResult>{{1, 1000, ""}}));
    EXPECT_EQ(stepAt(1999), std::vector<LaunchResult>{});
    EXPECT_EQ(stepAt(2000), (std::vector<LaunchResult>{{3, 1004, ""}}));
    EXPECT_EQ(stepAt(9000), std::vector<LaunchResult>{});
    EXPECT_EQ(sim::traceText(),
              "t=0 start 1000 C:\\Games\\g.exe line=\"C:\\Games\\g.exe\" -name Tank folder=C:\\Games\n"
              "t=2000 start 1004 D:\\Other\\h.exe line=\"D:\\Other\\h.exe\" folder=D:\\Other\n");
}

TEST_F(LaunchSequenceTest, AClientThatCannotStartSaysWhyAndTheNextGoesOnTheNextTick) {
    sim::failStarts(R"(C:\Games\g.exe)", "Access is denied.");
    settings[3].program = "h.exe";
    queueLaunches(sequence, {1, 2, 3}, 5000, actions);
    EXPECT_EQ(stepAt(0), (std::vector<LaunchResult>{{1, 0, "Access is denied."}}));
    EXPECT_EQ(stepAt(15), (std::vector<LaunchResult>{{2, 0, "Access is denied."}}));
    EXPECT_EQ(stepAt(30), (std::vector<LaunchResult>{{3, 0, "The program must be given with its full path."}}));
    EXPECT_EQ(sim::traceText(),
              "t=0 start-failed C:\\Games\\g.exe Access is denied.\n"
              "t=15 start-failed C:\\Games\\g.exe Access is denied.\n");
    EXPECT_TRUE(sequence.queued.empty());
    EXPECT_TRUE(sequence.starting.empty()) << "a failed member may be launched again at once";
}

TEST_F(LaunchSequenceTest, AMemberIsNotStartedTwiceWhileItsWindowIsComing) {
    EXPECT_EQ(launchNow(sequence, 2, 0, actions), (LaunchResult{2, 1000, ""}));
    sim::advance(100);
    EXPECT_EQ(launchNow(sequence, 2, 100, actions), std::nullopt) << "the player clicks Launch again";
    queueLaunches(sequence, {1, 2, 3}, 0, actions);
    EXPECT_EQ(sequence.queued, (std::vector<int>{1, 3}));
    EXPECT_EQ(stepAt(100), (std::vector<LaunchResult>{{1, 1004, ""}}));
    // Member 1 comes up, and 3 was started by hand before its turn.
    running = {1, 3};
    EXPECT_EQ(stepAt(200), std::vector<LaunchResult>{});
    EXPECT_EQ(sequence.starting, (std::vector<LaunchSequence::Started>{{2, 0}}));
    // Member 2 never shows a window: after the wait it may be launched again.
    EXPECT_EQ(stepAt(windowWaitMs - 1), std::vector<LaunchResult>{});
    EXPECT_TRUE(isStarting(sequence, 2));
    EXPECT_EQ(stepAt(windowWaitMs), std::vector<LaunchResult>{});
    EXPECT_FALSE(isStarting(sequence, 2));
    EXPECT_EQ(launchNow(sequence, 2, windowWaitMs, actions), (LaunchResult{2, 1008, ""}));
    // Closed and launched again: once it runs no longer, Launch starts it.
    running = {1, 2, 3};
    stepAt(windowWaitMs + 10);
    running = {1, 3};
    EXPECT_EQ(launchNow(sequence, 2, windowWaitMs + 20, actions), (LaunchResult{2, 1012, ""}));
}

TEST_F(LaunchSequenceTest, TheDelayHoldsAcrossTheTickWrap) {
    sim::setTickBase(0xFFFFFF00u);
    queueLaunches(sequence, {1, 2}, 1000, actions);
    EXPECT_EQ(stepAt(0).size(), 1u);
    EXPECT_EQ(stepAt(100), std::vector<LaunchResult>{}) << "the end of the delay lies past the wrap";
    EXPECT_EQ(stepAt(999), std::vector<LaunchResult>{}) << "the tick wrapped meanwhile";
    EXPECT_EQ(stepAt(1000), (std::vector<LaunchResult>{{2, 1004, ""}}));
}

}  // namespace

// The sequence over the running team on the simulated desktop: each started
// client shows its window a moment later, and the team knows it as the
// member it was launched as, whatever its title and order.
#include "layout/arrange.h"
#include "layout/arrangement.h"
#include "support/test_support.h"
#include "team/team_run.h"

namespace {

class RunningTeamLaunch : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        Team team;
        team.name = "Raid";
        for (const char* name : {"Healer", "Tank", "Mage"}) {
            addMember(team, name);
            team.members.back().launch = {R"(C:\Games\Wow\Wow.exe)", std::string("-name ") + name, ""};
        }
        Teams teams;
        teams.teams.push_back(team);
        startTeams(teams);
        // Clients show their windows in reverse order of their starts, with
        // lower handles than the ones before, all with the same title.
        sim::setOnStart([this](std::uint32_t process, const std::string&) { started.push_back(process); });
    }

    void showWindow(std::size_t start, platform::WindowId window) {
        sim::addWindow(window, "GxWindowClass", {});
        sim::setWindowProcess(window, started.at(start), "Wow.exe");
        sim::setWindowTitleQuietly(window, "World of Warcraft");
    }

    std::vector<LaunchResult> tick(std::uint32_t ms) {
        sim::advance(ms);
        tickTeam();
        return stepLaunches(sequence, platform::tickCount(), actions);
    }

    std::vector<std::uint32_t> started;
    LaunchActions actions = runningTeamActions();
    LaunchSequence sequence;
};

std::vector<MemberRow> rows(std::vector<platform::WindowId> windows) {
    const char* names[] = {"Healer", "Tank", "Mage"};
    std::vector<MemberRow> expected;
    for (std::size_t i = 0; i < windows.size(); ++i)
        expected.push_back({static_cast<int>(i) + 1, names[i], windows[i] != 0, windows[i]});
    return expected;
}

TEST_F(RunningTeamLaunch, LaunchedClientsAreTheirMembersAndAClosedOneComesBack) {
    queueLaunches(sequence, {1, 2, 3}, 1000, actions);
    EXPECT_EQ(tick(0), (std::vector<LaunchResult>{{1, 1000, ""}}));
    EXPECT_EQ(tick(1000), (std::vector<LaunchResult>{{2, 1004, ""}}));
    EXPECT_EQ(tick(1000), (std::vector<LaunchResult>{{3, 1008, ""}}));
    showWindow(2, 0x10);
    showWindow(1, 0x20);
    showWindow(0, 0x30);
    EXPECT_EQ(tick(200), std::vector<LaunchResult>{});
    EXPECT_EQ(memberRows(), rows({0x30, 0x20, 0x10}));
    EXPECT_TRUE(sequence.starting.empty());
    queueLaunches(sequence, {1, 2, 3}, 1000, actions);
    EXPECT_TRUE(sequence.queued.empty()) << "every member runs";

    // The tank's client closes: the tank stays, not running, and Launch
    // brings a new client back as the tank.
    sim::removeWindow(0x20);
    tick(15);
    EXPECT_EQ(memberRows(), rows({0x30, 0, 0x10}));
    queueLaunches(sequence, {1, 2, 3}, 1000, actions);
    EXPECT_EQ(sequence.queued, std::vector<int>{2});
    EXPECT_EQ(tick(0), std::vector<LaunchResult>{}) << "the delay counts from the last start, whichever sequence";
    EXPECT_EQ(tick(800), (std::vector<LaunchResult>{{2, 1012, ""}}));
    showWindow(3, 0x08);
    tick(15);
    EXPECT_EQ(memberRows(), rows({0x30, 0x08, 0x10}));
    EXPECT_EQ(sim::traceText().find("start 1012 C:\\Games\\Wow\\Wow.exe line=\"C:\\Games\\Wow\\Wow.exe\" -name Tank"),
              sim::traceText().rfind("start ")) << sim::traceText();
}

// With layouts on, each launched client goes to its place as its window
// appears, one after another as Launch team starts them, and a client
// launched again after closing takes its member's place back.
TEST_F(RunningTeamLaunch, LaunchedClientsLandInTheirLayoutPlaces) {
    const LayoutOptions layout;  // the bottom strip, new windows arranged
    const auto tickWithLayout = [&](std::uint32_t ms) {
        auto results = tick(ms);
        watchGameWindows(layout);
        return results;
    };
    queueLaunches(sequence, {1, 2, 3}, 0, actions);
    tickWithLayout(0);
    tickWithLayout(15);
    tickWithLayout(15);
    ASSERT_EQ(started.size(), 3u);
    showWindow(0, 0x30);
    tickWithLayout(15);
    showWindow(1, 0x20);
    tickWithLayout(15);
    showWindow(2, 0x10);
    tickWithLayout(15);
    const std::vector<platform::Rect> places = placesFor(layout, 3);
    EXPECT_EQ(sim::windowRects({0x30, 0x20, 0x10}), places) << "healer, tank, mage in slots 1, 2, 3";

    sim::removeWindow(0x20);
    tickWithLayout(15);
    ASSERT_TRUE(launchNow(sequence, 2, platform::tickCount(), actions));
    showWindow(3, 0x08);
    tickWithLayout(15);
    EXPECT_EQ(sim::windowRects({0x30, 0x08, 0x10}), places);
}

}  // namespace
