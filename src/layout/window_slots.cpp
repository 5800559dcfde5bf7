#include "layout/window_slots.h"

#include <algorithm>

using platform::Rect;
using platform::WindowId;

namespace {

bool isRunning(const std::vector<SeenWindow>& running, WindowId window) {
    return std::any_of(running.begin(), running.end(), [window](const SeenWindow& seen) { return seen.id == window; });
}

void dropTrailingFreeSlots(WindowSlots& slots) {
    while (!slots.windows.empty() && slots.windows.back() == 0) slots.windows.pop_back();
}

// The free slot whose remembered place the window stands on, or -1.
int freeSlotAtPlace(const WindowSlots& slots, const Rect& rect, const std::vector<Rect>& places) {
    const std::size_t count = std::max(slots.windows.size(), places.size());
    for (std::size_t i = 0; i < count && i < places.size(); ++i) {
        const bool free = i >= slots.windows.size() || slots.windows[i] == 0;
        if (free && places[i] == rect) return static_cast<int>(i);
    }
    return -1;
}

void putInSlot(WindowSlots& slots, std::size_t index, WindowId window) {
    if (slots.windows.size() <= index) slots.windows.resize(index + 1, 0);
    slots.windows[index] = window;
}

}  // namespace

std::vector<WindowId> updateSlots(WindowSlots& slots, const std::vector<SeenWindow>& running,
                                  const std::vector<Rect>& places, WindowId main) {
    for (WindowId& window : slots.windows)
        if (window != 0 && !isRunning(running, window)) window = 0;

    std::vector<const SeenWindow*> newcomers;
    for (const SeenWindow& seen : running)
        if (slotOf(slots, seen.id) == 0) newcomers.push_back(&seen);
    std::vector<WindowId> added;
    // Remembered places first, so a window that merely comes earlier in the
    // enumeration does not take the slot of one that stands on its place.
    std::erase_if(newcomers, [&](const SeenWindow* seen) {
        const int index = freeSlotAtPlace(slots, seen->rect, places);
        if (index < 0) return false;
        putInSlot(slots, static_cast<std::size_t>(index), seen->id);
        added.push_back(seen->id);
        return true;
    });
    std::stable_partition(newcomers.begin(), newcomers.end(),
                          [main](const SeenWindow* seen) { return seen->id == main; });
    for (const SeenWindow* seen : newcomers) {
        const auto free = std::find(slots.windows.begin(), slots.windows.end(), WindowId{0});
        putInSlot(slots, static_cast<std::size_t>(free - slots.windows.begin()), seen->id);
        added.push_back(seen->id);
    }
    dropTrailingFreeSlots(slots);
    return added;
}

int slotOf(const WindowSlots& slots, WindowId window) {
    if (window == 0) return 0;
    const auto found = std::find(slots.windows.begin(), slots.windows.end(), window);
    return found == slots.windows.end() ? 0 : static_cast<int>(found - slots.windows.begin()) + 1;
}

WindowId windowInSlot(const WindowSlots& slots, int slot) {
    if (slot < 1 || static_cast<std::size_t>(slot) > slots.windows.size()) return 0;
    return slots.windows[static_cast<std::size_t>(slot - 1)];
}

void exchangeSlots(WindowSlots& slots, int first, int second) {
    if (first < 1 || second < 1) return;
    const auto needed = static_cast<std::size_t>(std::max(first, second));
    if (slots.windows.size() < needed) slots.windows.resize(needed, 0);
    std::swap(slots.windows[static_cast<std::size_t>(first - 1)], slots.windows[static_cast<std::size_t>(second - 1)]);
    dropTrailingFreeSlots(slots);
}

void freeSlot(WindowSlots& slots, int slot) {
    if (slot < 1 || static_cast<std::size_t>(slot) > slots.windows.size()) return;
    slots.windows[static_cast<std::size_t>(slot - 1)] = 0;
    dropTrailingFreeSlots(slots);
}

void closeGaps(WindowSlots& slots) { std::erase(slots.windows, WindowId{0}); }
