// Which windows lead and which receive, for several sets of games: through
// the keyboard hook's gate and the delivery's list, on one desktop.
#include "broadcast/keyboard_hook.h"
#include "delivery/delivery.h"
#include "support/queue_support.h"
#include "support/test_support.h"
#include "team/game_set.h"

#include <string>
#include <vector>

using namespace platform;
using Ids = std::vector<WindowId>;

namespace {

constexpr WindowId gx = 0x10, d3d = 0x20, triui = 0x30, unreal = 0x40, notepad = 0x50, sdl = 0x60, foreignGx = 0x70;
const Ids everyWindow{gx, d3d, triui, unreal, notepad, sdl, foreignGx};

void addDesktop() {
    const struct {
        WindowId id;
        const char* className;
        const char* executable;
    } windows[] = {{gx, "GxWindowClass", "Wow.exe"},       {d3d, "GxWindowClassD3d", "Wow.exe"},
                   {triui, "triuiScreen", "exefile.exe"},  {unreal, "UnrealWindow", "Game.exe"},
                   {notepad, "Notepad", "notepad.exe"},    {sdl, "SDL_app", "Client.EXE"},
                   {foreignGx, "GxWindowClass", "other.exe"}};
    std::uint32_t process = 100;
    for (const auto& w : windows) {
        sim::addWindow(w.id, w.className, {});
        sim::setWindowProcess(w.id, process++, w.executable);
    }
}

// The windows whose key-down, typed while each is in front, is queued for
// the minions; the gate the mouse hook uses is checked alongside.
Ids leaders() {
    Ids lead;
    for (WindowId window : everyWindow) {
        sim::setForeground(window);
        takeQueued();
        const KeyboardEvent down{'A', 0, 0, 0, 0};
        keyboardHookProc(0, WM_KEYDOWN, reinterpret_cast<std::intptr_t>(&down));
        const bool queued = !takeQueued().empty();
        EXPECT_EQ(foregroundIsGxWindow(), queued) << "window " << window;
        if (queued) lead.push_back(window);
    }
    return lead;
}

// The windows a message for every game window reaches, from a window of
// another program in front.
std::vector<std::string> receivers() {
    sim::setForeground(notepad);
    sim::clearTrace();
    postToAllGameWindows(WM_KEYDOWN, 'A', 0);
    return sim::posts();
}

std::vector<std::string> postsTo(const Ids& windows) {
    std::vector<std::string> posts;
    for (WindowId window : windows) {
        char line[64];
        std::snprintf(line, sizeof line, "post 0x%llX WM_KEYDOWN w=0x41 l=0x0", static_cast<unsigned long long>(window));
        posts.push_back(line);
    }
    return posts;
}

class GameSets : public SimTest {};

TEST_F(GameSets, LeadersAndReceiversForEachSet) {
    const GameEntry unrealLeads{"UnrealWindow", "", GameRole::mayLead};
    GameSet withFourthClass = defaultGameSet();
    withFourthClass.push_back(unrealLeads);
    struct Case {
        const char* name;
        GameSet games;
        Ids lead;
        Ids receive;
    };
    const Case cases[] = {
        {"default", defaultGameSet(), {gx, d3d, foreignGx}, {gx, d3d, triui, foreignGx}},
        {"a fourth class", withFourthClass, {gx, d3d, unreal, foreignGx}, {gx, d3d, triui, unreal, foreignGx}},
        {"an executable only, another letter case", {{"", "client.exe", GameRole::mayLead}}, {sdl}, {sdl}},
        {"minion-only entries",
         {{"GxWindowClass", "", GameRole::minionOnly}, {"UnrealWindow", "", GameRole::minionOnly}},
         {},
         {gx, unreal, foreignGx}},
        {"class and executable together", {{"GxWindowClass", "WOW.EXE", GameRole::mayLead}}, {gx}, {gx}},
        {"one entry may lead, another says minion only",
         {{"", "Wow.exe", GameRole::minionOnly}, {"GxWindowClassD3d", "", GameRole::mayLead}},
         {d3d},
         {gx, d3d}},
        {"no games", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        FeatureSwitches switches;
        switches.blackListMode = true;
        storeSwitchesAndOptions(switches, {});
        addDesktop();
        publishGameSet(c.games);
        EXPECT_EQ(leaders(), c.lead);
        EXPECT_EQ(receivers(), postsTo(c.receive));
    }
}

// The class is compared exactly, as it always was; an entry without class and
// executable would match every window and is left out.
TEST_F(GameSets, ClassesMatchExactlyAndAnEmptyEntryMatchesNothing) {
    sim::addWindow(1, "UnrealWindow2", {});
    sim::addWindow(2, "unrealwindow", {});
    sim::addWindow(3, "Notepad", {});
    publishGameSet({{"UnrealWindow", "", GameRole::mayLead}, {"", "", GameRole::mayLead}});
    EXPECT_TRUE(enumerateGameWindows().empty());
    EXPECT_EQ(windowKind(3), GameWindowKind::none);
}

// A set that names no executable never asks for one.
TEST_F(GameSets, TheDefaultSetNeverAsksForAnExecutable) {
    EXPECT_FALSE(needsExecutable(currentGameSet()));
    publishGameSet({{"", "Wow.exe", GameRole::mayLead}});
    EXPECT_TRUE(needsExecutable(currentGameSet()));
    EXPECT_EQ(currentGames(), (GameSet{{"", "Wow.exe", GameRole::mayLead}}));
}

}  // namespace
