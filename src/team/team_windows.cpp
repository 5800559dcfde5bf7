/*
 * Keeps the record of which running game window is which team member, and publishes it for other
 * threads. updateTeamWindows rebuilds the entries in the team's member order, clears windows that
 * no longer run, then passes each unclaimed window through five recognisers, strongest first.
 * Windows left unclaimed become the offered list. assignWindow and noteLaunched apply the player's
 * choices and the launcher's process ids to the same entries. The window list by member number is
 * published through an atomic pointer to a kept vector that is never freed, so other threads read
 * it without locking.
 */
#include "team/team_windows.h"

#include "team/command_line.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>

using platform::WindowId;

namespace {

// Linear search by handle; the lists are one window per running client.
bool isRunning(const std::vector<RunningGameWindow>& running, WindowId window) {
    return std::any_of(running.begin(), running.end(), [window](const RunningGameWindow& r) { return r.window == window; });
}

// One entry per member of the team, by number, keeping what is known of each.
void matchMembers(TeamWindows& windows, const Team& team) {
    // Entries for members no longer in the team drop out, and new members start with no window;
    // known members keep their window, process and pending launch.
    std::vector<MemberWindow> members;
    for (const Member& member : team.members) {
        const auto known = std::find_if(windows.members.begin(), windows.members.end(),
                                        [&](const MemberWindow& m) { return m.member == member.number; });
        members.push_back(known != windows.members.end() ? *known : MemberWindow{member.number});
    }
    windows.members = std::move(members);
}

// Returns null for a number no entry has; every caller checks for it.
MemberWindow* memberEntry(TeamWindows& windows, int member) {
    for (MemberWindow& entry : windows.members)
        if (entry.member == member) return &entry;
    return nullptr;
}

using Recognise = MemberWindow* (*)(TeamWindows&, const Team&, const RunningGameWindow&);

// Only a free entry with a pending launch matches, so a zero process id never pairs an entry with
// a window.
MemberWindow* byLaunchedProcess(TeamWindows& windows, const Team&, const RunningGameWindow& seen) {
    for (MemberWindow& entry : windows.members)
        if (entry.window == 0 && entry.launchedProcessId != 0 && entry.launchedProcessId == seen.processId)
            return &entry;
    return nullptr;
}

MemberWindow* byTag(TeamWindows& windows, const Team& team, const RunningGameWindow& seen) {
    // The tag is compared with memberTag under the current team's name, so a window tagged by
    // another team has different high bits and is not taken.
    if (seen.tag == 0) return nullptr;
    for (MemberWindow& entry : windows.members)
        if (entry.window == 0 && memberTag(team, entry.member) == seen.tag) return &entry;
    return nullptr;
}

// Walks the team's members in team order; a member with no title never matches, and the first
// member with the exact title wins.
MemberWindow* byTitle(TeamWindows& windows, const Team& team, const RunningGameWindow& seen) {
    for (const Member& member : team.members) {
        MemberWindow* entry = memberEntry(windows, member.number);
        if (entry && entry->window == 0 && !member.windowTitle.empty() && member.windowTitle == seen.title) return entry;
    }
    return nullptr;
}

// The member's program and exactly its arguments. A member whose launch is
// under way waits for its own process.
MemberWindow* byExecutableAndArguments(TeamWindows& windows, const Team& team, const RunningGameWindow& seen) {
    // Without an executable name or a readable command line, the window is left to byExecutable.
    if (seen.executable.empty() || !seen.commandLine) return nullptr;
    std::vector<std::string> arguments = splitCommandLine(*seen.commandLine);
    if (arguments.empty()) return nullptr;
    // With command line `game.exe -w 1`, {"-w","1"} remains and must equal the member's split
    // arguments element by element.
    arguments.erase(arguments.begin());  // the program, as its starter named it
    for (const Member& member : team.members) {
        MemberWindow* entry = memberEntry(windows, member.number);
        if (entry && entry->window == 0 && entry->launchedProcessId == 0 && !member.launch.program.empty() &&
            sameFileName(executableFileName(member.launch.program), seen.executable) &&
            splitArguments(member.launch.arguments) == arguments)
            return entry;
    }
    return nullptr;
}

// A member whose launch is under way waits for its own process.
MemberWindow* byExecutable(TeamWindows& windows, const Team& team, const RunningGameWindow& seen) {
    // Walks the members in team order, so with several free members running the same program the
    // first in team order is taken.
    if (seen.executable.empty()) return nullptr;
    for (const Member& member : team.members) {
        MemberWindow* entry = memberEntry(windows, member.number);
        if (entry && entry->window == 0 && entry->launchedProcessId == 0 && !member.launch.program.empty() &&
            sameFileName(executableFileName(member.launch.program), seen.executable))
            return entry;
    }
    return nullptr;
}

}  // namespace

int memberTag(const Team& team, int member) {
    // FNV-1a over the name, folded to 15 bits: the tag stays a positive int.
    std::uint32_t hash = 2166136261u;
    for (const char c : team.name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // The folded name hash fills bits 16 to 30 and the member number the low 16 bits. Bit 31 stays
    // clear, so the int is never negative; member 3's tag has 3 in its low bits.
    return static_cast<int>(((hash ^ (hash >> 15)) & 0x7FFFu) << 16 | (static_cast<std::uint32_t>(member) & 0xFFFFu));
}

std::vector<WindowId> updateTeamWindows(TeamWindows& windows, const Team& team,
                                        const std::vector<RunningGameWindow>& running) {
    // Runs first so the entries match the team as it is now, for example after a member was
    // removed.
    matchMembers(windows, team);
    // Only the window and process are cleared; a pending launch id stays, so the member's
    // relaunched client can still match by process.
    for (MemberWindow& entry : windows.members)
        if (entry.window != 0 && !isRunning(running, entry.window)) {
            entry.window = 0;
            entry.processId = 0;
        }

    // Pointers into running, valid only for this call; a window any entry already holds is
    // skipped.
    std::vector<const RunningGameWindow*> newcomers;
    for (const RunningGameWindow& seen : running)
        if (memberOfWindow(windows, seen.window) == 0) newcomers.push_back(&seen);

    std::vector<WindowId> added;
    // Each way of recognising a window in turn over all newcomers, so a
    // window recognised for sure is never beaten to its member by a guess.
    for (Recognise recognise : {byLaunchedProcess, byTag, byTitle, byExecutableAndArguments, byExecutable}) {
        // A claimed window leaves the newcomers, so weaker recognisers never see it. Every
        // recogniser returns only entries with no window, so each member gets at most one window
        // per call.
        std::erase_if(newcomers, [&](const RunningGameWindow* seen) {
            MemberWindow* entry = recognise(windows, team, *seen);
            if (!entry) return false;
            entry->window = seen->window;
            entry->processId = seen->processId;
            entry->launchedProcessId = 0;
            added.push_back(seen->window);
            return true;
        });
    }
    // Rebuilt from the leftovers on each call, so a window that closed or was claimed leaves the
    // offered list.
    windows.offered.clear();
    for (const RunningGameWindow* seen : newcomers) windows.offered.push_back(seen->window);
    return added;
}

WindowId windowOfMember(const TeamWindows& windows, int member) {
    for (const MemberWindow& entry : windows.members)
        if (entry.member == member) return entry.window;
    return 0;
}

int memberOfWindow(const TeamWindows& windows, WindowId window) {
    // 0 means no window; without this check it would match every member that is not running.
    if (window == 0) return 0;
    for (const MemberWindow& entry : windows.members)
        if (entry.window == window) return entry.member;
    return 0;
}

void assignWindow(TeamWindows& windows, int member, WindowId window) {
    MemberWindow* target = memberEntry(windows, member);
    // Does nothing for an unknown member, for window 0, or when the member already has that
    // window.
    if (!target || window == 0 || target->window == window) return;
    // Any other member holding the window loses it and shows as not running.
    for (MemberWindow& entry : windows.members)
        if (entry.window == window) {
            entry.window = 0;
            entry.processId = 0;
        }
    std::erase(windows.offered, window);
    // The member's old window goes to the offered list rather than being lost.
    if (target->window != 0) windows.offered.push_back(target->window);
    target->window = window;
    // The process is read from the platform because an assigned window may have come from no
    // launch.
    target->processId = platform::windowProcessId(window);
    target->launchedProcessId = 0;
}

void noteLaunched(TeamWindows& windows, int member, std::uint32_t processId) {
    // An unknown member is ignored; a second launch replaces the pending id of the first.
    if (MemberWindow* entry = memberEntry(windows, member)) entry->launchedProcessId = processId;
}

namespace {

// The rank of a window in a member order: its place, or past every member.
int rankIn(const std::vector<WindowId>& order, WindowId window) {
    const auto found = std::find(order.begin(), order.end(), window);
    return found == order.end() ? INT_MAX : static_cast<int>(found - order.begin());
}

void sortByOrder(const std::vector<WindowId>& order, std::vector<WindowId>& gameWindows) {
    // Windows of no member all rank INT_MAX and fall back to ascending handles. With order {B, A}
    // and windows {A, C, B}, the result is B, A, C.
    std::sort(gameWindows.begin(), gameWindows.end(), [&](WindowId a, WindowId b) {
        const int ra = rankIn(order, a);
        const int rb = rankIn(order, b);
        return ra != rb ? ra < rb : a < b;
    });
}

// kept owns every list ever published; current points at the newest of them.
struct PublishedOrder {
    std::mutex mutex;
    std::vector<std::unique_ptr<const std::vector<WindowId>>> kept;
    std::atomic<const std::vector<WindowId>*> current{nullptr};
};

PublishedOrder& publishedOrder() {
    // Allocated and never deleted, so published lists outlive static destruction and readers never
    // see a freed list.
    static PublishedOrder& instance = *new PublishedOrder;
    return instance;
}

}  // namespace

void orderByTeam(const TeamWindows& windows, std::vector<WindowId>& gameWindows) {
    std::vector<WindowId> order;
    // Members that are not running (window 0) are left out of the order.
    for (const MemberWindow& entry : windows.members)
        if (entry.window != 0) order.push_back(entry.window);
    sortByOrder(order, gameWindows);
}

std::vector<WindowId> memberWindowsByNumber(const TeamWindows& windows) {
    std::vector<WindowId> byNumber;
    for (const MemberWindow& entry : windows.members) {
        // Numbers below 1 are skipped, and gaps are filled with 0: members 1 and 3 give {w1, 0,
        // w3}.
        if (entry.member < 1) continue;
        const auto index = static_cast<std::size_t>(entry.member - 1);
        if (byNumber.size() <= index) byNumber.resize(index + 1, 0);
        byNumber[index] = entry.window;
    }
    return byNumber;
}

void publishTeamOrder(const std::vector<WindowId>& memberWindowsByNumber) {
    PublishedOrder& state = publishedOrder();
    std::lock_guard lock(state.mutex);
    const std::vector<WindowId>* current = state.current.load();
    // An unchanged list publishes nothing, and an empty one publishes nothing while nothing was
    // published, so current stays null until a team has members.
    if (current ? *current == memberWindowsByNumber : memberWindowsByNumber.empty()) return;
    // Older lists stay in kept, so a reader still holding an earlier pointer reads valid data; the
    // release store pairs with the readers' acquire loads.
    state.kept.push_back(std::make_unique<const std::vector<WindowId>>(memberWindowsByNumber));
    state.current.store(state.kept.back().get(), std::memory_order_release);
}

void orderByPublishedTeam(std::vector<WindowId>& gameWindows) {
    const std::vector<WindowId>* order = publishedOrder().current.load(std::memory_order_acquire);
    // With nothing published, or an empty list, plain ascending handle order.
    if (!order || order->empty()) {
        std::sort(gameWindows.begin(), gameWindows.end());
        return;
    }
    // The entries of members not running are 0, which is no window: they
    // rank no game window.
    sortByOrder(*order, gameWindows);
}

const std::vector<WindowId>& publishedMemberWindows() {
    // A function-local static, so the reference returned when nothing is published stays valid.
    static const std::vector<WindowId> none;
    const std::vector<WindowId>* byNumber = publishedOrder().current.load(std::memory_order_acquire);
    return byNumber ? *byNumber : none;
}

WindowId publishedMemberWindow(int member) {
    const std::vector<WindowId>* byNumber = publishedOrder().current.load(std::memory_order_acquire);
    // Member numbers start at 1; 0, negatives and numbers past the list give 0.
    if (!byNumber || member < 1 || static_cast<std::size_t>(member) > byNumber->size()) return 0;
    return (*byNumber)[static_cast<std::size_t>(member - 1)];
}
