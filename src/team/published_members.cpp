#include "team/published_members.h"

#include "team/team_windows.h"

using platform::WindowId;

void publishMemberWindows(const std::vector<PublishedMember>& members) {
    std::vector<WindowId> byNumber;
    for (const PublishedMember& entry : members) {
        if (entry.member < 1) continue;
        const auto index = static_cast<std::size_t>(entry.member - 1);
        if (byNumber.size() <= index) byNumber.resize(index + 1, 0);
        byNumber[index] = entry.window;
    }
    publishTeamOrder(byNumber);
}

std::uint32_t runningMembersMask() {
    const std::vector<WindowId>& byNumber = publishedMemberWindows();
    std::uint32_t mask = 0;
    for (std::size_t index = 0; index < byNumber.size() && index < 32; ++index)
        if (byNumber[index] != 0) mask |= 1u << index;
    return mask;
}

int publishedMemberOfWindow(WindowId window) {
    if (window == 0) return 0;
    const std::vector<WindowId>& byNumber = publishedMemberWindows();
    for (std::size_t index = 0; index < byNumber.size(); ++index)
        if (byNumber[index] == window) return static_cast<int>(index) + 1;
    return 0;
}

WindowId publishedWindowOfMember(int member) { return publishedMemberWindow(member); }
