/*
 * Turns a focus request into a member number and brings that member's window forward, by the
 * layout swap when layout options are given.
 */
#include "layout/focus_member.h"

#include "layout/arrange.h"
#include "team/team_run.h"

using platform::WindowId;

int focusedMember(const FocusRequest& request, const TeamWindows& windows, WindowId front) {
    if (request.step == FocusStep::member) return request.member;
    std::vector<int> running;
    for (const MemberWindow& entry : windows.members)
        if (entry.window != 0) running.push_back(entry.member);
    if (running.empty()) return 0;
    const int inFront = memberOfWindow(windows, front);
    const auto count = static_cast<int>(running.size());
    int at = -1;
    // at stays -1 when the front window belongs to no running member.
    for (int i = 0; i < count; ++i)
        if (running[static_cast<std::size_t>(i)] == inFront) at = i;
    // With running members 1, 3 and 4: front 3 gives next 4 and previous 1, and front 4 wraps next
    // to 1. No member in front gives next 1 and previous 4.
    if (request.step == FocusStep::next) return running[static_cast<std::size_t>(at < 0 ? 0 : (at + 1) % count)];
    return running[static_cast<std::size_t>(at < 0 ? count - 1 : (at + count - 1) % count)];
}

bool focusMember(const FocusRequest& request, const LayoutOptions* layouts) {
    const TeamWindows& windows = teamRun().windows;
    const WindowId window = windowOfMember(windows, focusedMember(request, windows, platform::foregroundWindow()));
    if (window == 0) return false;
    if (layouts) {
        swapWindowIntoMainPlace(window, *layouts);
        return true;
    }
    if (platform::windowSizeState(window) == platform::WindowSizeState::minimized) platform::restoreWindow(window);
    platform::bringToForeground(window);
    return true;
}
