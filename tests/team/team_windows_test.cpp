// Which running window is which member, on the simulated desktop: hand-started
// clients, swaps, a Herdcaller restart, a client closed and relaunched, the
// player's reassignment; the order the delivery and the layouts then use;
// titles given and given back; slot 1 for the window the player was last in.
#include "delivery/game_windows.h"
#include "layout/arrange.h"
#include "layout/arrangement.h"
#include "support/test_support.h"
#include "team/team_run.h"

#include <ostream>

using namespace platform;
using Ids = std::vector<WindowId>;

inline std::ostream& operator<<(std::ostream& out, const MemberRow& row) {
    return out << "{" << row.number << " " << row.name << (row.running ? " running 0x" : " not running 0x") << std::hex
               << row.window << std::dec << "}";
}

namespace {

constexpr WindowId healerWindow = 0x10, tankWindow = 0x20, mageWindow = 0x30, herdcallerWindow = 0x90;

Team threeWowClients() {
    Team team;
    team.name = "Raid";
    for (const char* name : {"Healer", "Tank", "Mage"}) {
        addMember(team, name);
        team.members.back().launch.program = "C:\\Games\\World of Warcraft\\Wow.exe";
    }
    return team;
}

void addClient(WindowId window, std::uint32_t process, const char* title = "World of Warcraft") {
    sim::addWindow(window, "GxWindowClass", {});
    sim::setWindowProcess(window, process, "Wow.exe");
    sim::setWindowTitleQuietly(window, title);
}

void startWith(const Team& team) {
    Teams teams;
    teams.teams.push_back(team);
    startTeams(teams);
}

std::vector<MemberRow> rows(std::vector<std::pair<const char*, WindowId>> members) {
    std::vector<MemberRow> expected;
    for (const auto& [name, window] : members)
        expected.push_back({static_cast<int>(expected.size()) + 1, name, window != 0, window});
    return expected;
}

// The trace of tagging the three windows as members 1, 2 and 3 of the team.
std::string tags() {
    std::string trace;
    for (int member = 1; member <= 3; ++member)
        trace += "t=0 tag 0x" + std::to_string(member) + "0 " + std::to_string(memberTag(threeWowClients(), member)) + "\n";
    return trace;
}

class TeamWindowsTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        addClient(healerWindow, 100);
        addClient(tankWindow, 200);
        addClient(mageWindow, 300);
        sim::addWindow(herdcallerWindow, "Qt5QWindowIcon", {});
        sim::setForeground(healerWindow);
    }
};

// Without a team nothing is looked at, tagged or reordered.
TEST_F(TeamWindowsTest, WithoutATeamNothingChanges) {
    sim::addWindow(0x08, "GxWindowClassD3d", {});
    tickTeam();
    EXPECT_TRUE(memberRows().empty());
    EXPECT_EQ(sim::traceText(), "");
    EXPECT_EQ(enumerateGameWindows(), (Ids{0x08, healerWindow, tankWindow, mageWindow}));
}

TEST_F(TeamWindowsTest, HandStartedClientsAreMembersByExecutableAndStaySoThroughSwaps) {
    startWith(threeWowClients());
    tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", healerWindow}, {"Tank", tankWindow}, {"Mage", mageWindow}}));
    EXPECT_EQ(sim::traceText(), tags());

    // Swaps move windows and change the one in front; members stay.
    LayoutOptions options;
    arrangeWindows(options, ArrangeReason::playerAsked);
    swapIntoMainPlace(3, options);
    sim::setForeground(mageWindow);
    tickTeam();
    swapIntoMainPlace(2, options);
    tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", healerWindow}, {"Tank", tankWindow}, {"Mage", mageWindow}}));
    EXPECT_TRUE(offeredWindows().empty());
}

TEST_F(TeamWindowsTest, ARestartedHerdcallerFindsEachMemberOnItsWindow) {
    startWith(threeWowClients());
    tickTeam();
    reassignWindow(mageWindow, 1);    // the player: this one is the healer
    reassignWindow(healerWindow, 3);  // and that one the mage
    EXPECT_EQ(memberRows(), rows({{"Healer", mageWindow}, {"Tank", tankWindow}, {"Mage", healerWindow}}));

    // Herdcaller ends and starts again; the clients ran on.
    const Teams stored = teamRun().teams;
    teamRun() = TeamRun{};
    startTeams(stored);
    tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", mageWindow}, {"Tank", tankWindow}, {"Mage", healerWindow}}));

    // Another team's members are not told apart by what this one wrote.
    Teams other = stored;
    other.teams[0].name = "Another raid";
    teamRun() = TeamRun{};
    startTeams(other);
    tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", healerWindow}, {"Tank", tankWindow}, {"Mage", mageWindow}}));
}

TEST_F(TeamWindowsTest, AClosedMemberStaysAndItsRelaunchedClientIsItByProcessId) {
    startWith(threeWowClients());
    tickTeam();
    sim::removeWindow(tankWindow);
    tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", healerWindow}, {"Tank", 0}, {"Mage", mageWindow}}));

    // Herdcaller launches the tank again (process 555); meanwhile the player
    // starts a client by hand, whose window comes first in handle order.
    memberLaunched(2, 555);
    addClient(0x18, 444);
    tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", healerWindow}, {"Tank", 0}, {"Mage", mageWindow}}));
    EXPECT_EQ(offeredWindows(), (Ids{0x18}));
    addClient(0x80, 555);
    tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", healerWindow}, {"Tank", 0x80}, {"Mage", mageWindow}}));
    EXPECT_EQ(offeredWindows(), (Ids{0x18}));
}

TEST_F(TeamWindowsTest, AHandStartedClientIsMatchedByItsTitleBeforeItsExecutable) {
    Team team = threeWowClients();
    team.members[1].windowTitle = "WoW - Tank";
    sim::setWindowTitleQuietly(healerWindow, "WoW - Tank");
    startWith(team);
    tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", tankWindow}, {"Tank", healerWindow}, {"Mage", mageWindow}}));
}

Team threeWowClientsWithArguments() {
    Team team = threeWowClients();
    team.members[0].launch.arguments = R"(-name Healer -realm "Argent Dawn")";
    team.members[1].launch.arguments = "-name Tank";
    team.members[2].launch.arguments = "-name Mage";
    return team;
}

// Three clients of one program, started by hand: each process's command line
// says which member it is, however it was quoted and whatever the letter case
// of the executable. The lines are read once per window, not every tick.
TEST_F(TeamWindowsTest, HandStartedClientsOfOneProgramAreToldApartByTheirArguments) {
    sim::setWindowProcess(healerWindow, 100, "WOW.EXE");
    sim::setProcessCommandLine(100, R"("C:\Games\World of Warcraft\Wow.exe" -name Mage)");
    sim::setProcessCommandLine(200, R"(wow -name "Healer" "-realm" Argent" "Dawn)");
    sim::setProcessCommandLine(300, R"(Wow.exe -name Tank)");
    startWith(threeWowClientsWithArguments());
    for (int tick = 0; tick < 5; ++tick) tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", tankWindow}, {"Tank", mageWindow}, {"Mage", healerWindow}}));
    EXPECT_EQ(sim::commandLineReads(), 3);
    addClient(0x40, 400);
    tickTeam();
    tickTeam();
    EXPECT_EQ(sim::commandLineReads(), 4) << "only the new window's";
}

// A client whose command line cannot be read, or whose arguments are no
// member's, is recognised by its executable alone: the lowest free member
// that the arguments did not already give a window.
TEST_F(TeamWindowsTest, WithoutUsableArgumentsTheExecutableAloneDecides) {
    sim::setProcessCommandLine(200, R"(Wow.exe -name Healer -realm "Argent Dawn")");
    sim::setProcessCommandLine(300, R"(Wow.exe -name Nobody)");
    startWith(threeWowClientsWithArguments());
    tickTeam();
    EXPECT_EQ(memberRows(), rows({{"Healer", tankWindow}, {"Tank", healerWindow}, {"Mage", mageWindow}}));
}

TEST_F(TeamWindowsTest, AWindowNoMemberClaimsIsOfferedUntilThePlayerPlacesIt) {
    Team team = threeWowClients();
    team.members.pop_back();
    startWith(team);
    tickTeam();
    EXPECT_EQ(offeredWindows(), (Ids{mageWindow}));
    EXPECT_EQ(addTeamMember("Mage", mageWindow), 3);
    EXPECT_EQ(memberRows(), rows({{"Healer", healerWindow}, {"Tank", tankWindow}, {"Mage", mageWindow}}));
    EXPECT_TRUE(offeredWindows().empty());

    // Given to another member, the window leaves its old one not running.
    reassignWindow(mageWindow, 1);
    EXPECT_EQ(memberRows(), rows({{"Healer", mageWindow}, {"Tank", tankWindow}, {"Mage", 0}}));
    EXPECT_EQ(offeredWindows(), (Ids{healerWindow}));
    EXPECT_TRUE(identifyMember(1));
    EXPECT_FALSE(identifyMember(3));
    EXPECT_NE(sim::traceText().find("flash 0x30"), std::string::npos);
}

// The delivery and the layouts list the members in member order, then the
// other game windows by handle.
TEST_F(TeamWindowsTest, GameWindowsAreListedInMemberOrder) {
    addClient(0x05, 500, "someone else");
    sim::setWindowProcess(0x05, 500, "Other.exe");
    startWith(threeWowClients());
    tickTeam();
    reassignWindow(mageWindow, 1);
    reassignWindow(healerWindow, 3);
    EXPECT_EQ(enumerateGameWindows(), (Ids{mageWindow, tankWindow, healerWindow, 0x05}));
    removeTeam(0);
    tickTeam();
    EXPECT_EQ(enumerateGameWindows(), (Ids{0x05, healerWindow, tankWindow, mageWindow}));
}

// The delivery asks which window is member n: the members' windows by
// number, 0 for a member not running, for no such member and without a team.
TEST_F(TeamWindowsTest, EachMembersWindowIsPublishedByNumber) {
    const auto published = [] {
        Ids windows;
        for (int member = -1; member <= 4; ++member) windows.push_back(publishedMemberWindow(member));
        return windows;
    };
    EXPECT_EQ(published(), (Ids{0, 0, 0, 0, 0, 0}));
    startWith(threeWowClients());
    tickTeam();
    reassignWindow(mageWindow, 1);
    reassignWindow(healerWindow, 3);
    EXPECT_EQ(published(), (Ids{0, 0, mageWindow, tankWindow, healerWindow, 0}));
    sim::removeWindow(tankWindow);
    tickTeam();
    EXPECT_EQ(published(), (Ids{0, 0, mageWindow, 0, healerWindow, 0}));
    EXPECT_EQ(enumerateGameWindows(), (Ids{mageWindow, healerWindow}));
    removeTeam(0);
    tickTeam();
    EXPECT_EQ(published(), (Ids{0, 0, 0, 0, 0, 0}));
}

TEST_F(TeamWindowsTest, TitlesAreGivenAndGivenBack) {
    startWith(threeWowClients());
    setTitlePattern("%n %name (%n)");
    setTitlesEnabled(true);
    tickTeam();
    tickTeam();
    EXPECT_EQ(sim::traceText(),
              tags() + "t=0 title 0x10 1 Healer (1)\nt=0 title 0x20 2 Tank (2)\nt=0 title 0x30 3 Mage (3)\n");
    sim::clearTrace();
    renameMember(2, "Warrior");
    tickTeam();
    EXPECT_EQ(sim::traceText(), "t=0 title 0x20 2 Warrior (2)\n");
    sim::clearTrace();
    setTitlesEnabled(false);
    EXPECT_EQ(sim::traceText(),
              "t=0 title 0x10 World of Warcraft\nt=0 title 0x20 World of Warcraft\nt=0 title 0x30 World of Warcraft\n");
    sim::clearTrace();
    tickTeam();
    EXPECT_EQ(sim::traceText(), "");
}

// The player was in the mage's window, then clicked into Herdcaller and
// turned the layouts on: the mage takes the main place, not the lowest handle.
TEST_F(TeamWindowsTest, SlotOneIsTheGameWindowLastInFront) {
    sim::setForeground(mageWindow);
    tickTeam();
    sim::setForeground(herdcallerWindow);
    tickTeam();
    arrangeWindows(LayoutOptions{}, ArrangeReason::playerAsked);
    EXPECT_EQ(arrangement().windowSlots.windows, (Ids{mageWindow, healerWindow, tankWindow}));
}

// With layouts on, each member has its place among the others: a member seen
// late goes between its neighbours by number (not into the first free slot,
// which its closed teammate's client will want back), and a swap or a
// relaunch leaves the others where they are. A window no member has comes
// after the members.
TEST_F(TeamWindowsTest, EachMemberKeepsItsPlaceAmongTheOthers) {
    resetWorld();
    Team team;
    team.name = "Raid";
    for (const char* name : {"Healer", "Tank", "Mage", "Priest"}) {
        addMember(team, name);
        team.members.back().windowTitle = name;
    }
    constexpr WindowId priestWindow = 0x40, strangerWindow = 0x05;
    addClient(healerWindow, 100, "Healer");
    addClient(tankWindow, 200, "Tank");
    addClient(priestWindow, 400, "Priest");
    addClient(strangerWindow, 500, "Someone else");
    sim::addWindow(herdcallerWindow, "Qt5QWindowIcon", {});
    sim::setForeground(healerWindow);
    startWith(team);
    const LayoutOptions layout;  // new windows arranged
    // The layouts' timer before the team's: the layouts have the team look
    // at a new window before they give it a slot.
    const auto look = [&layout] {
        watchGameWindows(layout);
        tickTeam();
        return arrangement().windowSlots.windows;
    };
    look();
    sim::setForeground(herdcallerWindow);
    arrangeWindows(layout, ArrangeReason::playerAsked);
    EXPECT_EQ(arrangement().windowSlots.windows, (Ids{healerWindow, tankWindow, priestWindow, strangerWindow}));

    sim::removeWindow(tankWindow);
    EXPECT_EQ(look(), (Ids{healerWindow, 0, priestWindow, strangerWindow}));
    addClient(mageWindow, 300, "Mage");
    EXPECT_EQ(look(), (Ids{healerWindow, 0, mageWindow, priestWindow, strangerWindow}))
        << "the mage goes before the priest; slot 2 stays the tank's";
    addClient(0x22, 222, "Tank");
    EXPECT_EQ(look(), (Ids{healerWindow, 0x22, mageWindow, priestWindow, strangerWindow}));

    swapIntoMainPlace(3, layout);
    sim::setForeground(mageWindow);
    EXPECT_EQ(look(), (Ids{mageWindow, 0x22, healerWindow, priestWindow, strangerWindow}));
    sim::removeWindow(0x22);
    sim::removeWindow(priestWindow);
    EXPECT_EQ(look(), (Ids{mageWindow, 0, healerWindow, 0, strangerWindow}));
    addClient(0x44, 444, "Priest");
    addClient(0x24, 224, "Tank");
    EXPECT_EQ(look(), (Ids{mageWindow, 0x24, healerWindow, 0x44, strangerWindow}))
        << "relaunched in whatever order, each takes its own place back";
    const Ids inSlotOrder{mageWindow, 0x24, healerWindow, 0x44, strangerWindow};
    EXPECT_EQ(sim::windowRects(inSlotOrder), placesFor(layout, 5));
}

// Started with Herdcaller's own window in front, before any game window was:
// the topmost game window is the one the player was in last.
TEST_F(TeamWindowsTest, BeforeAnyGameWindowWasSeenInFrontTheTopmostIsTheMain) {
    resetWorld();
    addClient(mageWindow, 300);
    addClient(healerWindow, 100);
    sim::addWindow(herdcallerWindow, "Qt5QWindowIcon", {});
    sim::setForeground(herdcallerWindow);
    EXPECT_EQ(mainGameWindow(), mageWindow);
}

// The game window in front as Herdcaller started is the main, whatever
// stands on top once Herdcaller's own window has taken the foreground.
TEST_F(TeamWindowsTest, TheGameWindowInFrontAtStartIsTheMainWhateverIsTopmostLater) {
    resetWorld();
    addClient(mageWindow, 300);
    addClient(healerWindow, 100);
    sim::addWindow(herdcallerWindow, "Qt5QWindowIcon", {});
    sim::setForeground(healerWindow);
    noteGameWindowInFront();
    sim::setForeground(herdcallerWindow);
    EXPECT_EQ(mainGameWindow(), healerWindow);
}

}  // namespace
