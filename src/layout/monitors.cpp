#include "layout/monitors.h"

#include <algorithm>

using platform::Monitor;

namespace {

void collect(const Monitor& monitor, void* context) { static_cast<std::vector<Monitor>*>(context)->push_back(monitor); }

}  // namespace

std::vector<Monitor> orderedMonitors() {
    std::vector<Monitor> monitors;
    platform::enumerateMonitors(collect, &monitors);
    std::stable_sort(monitors.begin(), monitors.end(), [](const Monitor& a, const Monitor& b) {
        if (a.primary != b.primary) return a.primary;
        if (a.rect.left != b.rect.left) return a.rect.left < b.rect.left;
        return a.rect.top < b.rect.top;
    });
    return monitors;
}

Monitor chosenMonitor(int number) {
    const std::vector<Monitor> monitors = orderedMonitors();
    if (number >= 1 && static_cast<std::size_t>(number) <= monitors.size())
        return monitors[static_cast<std::size_t>(number - 1)];
    // No monitor at all only while the desktop is being reconfigured.
    return monitors.empty() ? Monitor{} : monitors.front();
}
