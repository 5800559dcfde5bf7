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

bool isFree(const WindowSlots& slots, std::size_t index) {
    return index >= slots.windows.size() || slots.windows[index] == 0;
}

// Each running member's slot becomes its place; a member not running keeps
// the place it had.
void noteMemberSlots(WindowSlots& slots, const std::vector<SeenWindow>& running) {
    for (const SeenWindow& seen : running) {
        const int slot = slotOf(slots, seen.id);
        if (seen.member <= 0 || slot == 0) continue;
        if (slots.memberSlots.size() < static_cast<std::size_t>(seen.member))
            slots.memberSlots.resize(static_cast<std::size_t>(seen.member), 0);
        slots.memberSlots[static_cast<std::size_t>(seen.member - 1)] = slot;
    }
}

// The member whose place the free slot (0-based) is kept as, or 0.
int memberKeeping(const WindowSlots& slots, std::size_t index) {
    if (!isFree(slots, index)) return 0;
    for (std::size_t m = 0; m < slots.memberSlots.size(); ++m)
        if (slots.memberSlots[m] == static_cast<int>(index) + 1) return static_cast<int>(m) + 1;
    return 0;
}

std::size_t slotsToLookAt(const WindowSlots& slots) {
    const auto kept = std::max_element(slots.memberSlots.begin(), slots.memberSlots.end());
    const std::size_t keptEnd = kept == slots.memberSlots.end() ? 0 : static_cast<std::size_t>(*kept);
    return std::max(slots.windows.size(), keptEnd);
}

int memberInSlot(const WindowSlots& slots, std::size_t index, const std::vector<SeenWindow>& running) {
    if (isFree(slots, index)) return memberKeeping(slots, index);
    for (const SeenWindow& seen : running)
        if (seen.id == slots.windows[index]) return seen.member;
    return 0;
}

// Where a member goes among the others: after every slot from 2 on that
// holds or is kept for a lower member, before the first that holds or is
// kept for a higher member or holds a window no member has. A gap kept for
// no one between the two is taken; else the slots from there on move down.
std::size_t memberPlace(WindowSlots& slots, int member, const std::vector<SeenWindow>& running) {
    const std::size_t count = slotsToLookAt(slots);
    std::size_t gap = 0;  // 0: none (slot 1 is never a member place)
    for (std::size_t i = 1; i < count; ++i) {
        const int other = memberInSlot(slots, i, running);
        if (isFree(slots, i) && other == 0) {
            if (gap == 0) gap = i;
            continue;
        }
        if (other != 0 && other < member) {
            gap = 0;
            continue;
        }
        if (gap != 0) return gap;
        slots.windows.insert(slots.windows.begin() + static_cast<std::ptrdiff_t>(i), WindowId{0});
        for (int& slot : slots.memberSlots)
            if (slot > static_cast<int>(i)) ++slot;
        return i;
    }
    return gap != 0 ? gap : std::max<std::size_t>(count, 1);
}

std::size_t slotForNewcomer(WindowSlots& slots, const SeenWindow& seen, bool isMain,
                            const std::vector<SeenWindow>& running) {
    if (isFree(slots, 0) && (isMain || memberKeeping(slots, 0) == 0)) return 0;
    if (seen.member > 0) {
        const auto member = static_cast<std::size_t>(seen.member);
        const int kept = member <= slots.memberSlots.size() ? slots.memberSlots[member - 1] : 0;
        if (kept > 0 && isFree(slots, static_cast<std::size_t>(kept - 1))) return static_cast<std::size_t>(kept - 1);
        return memberPlace(slots, seen.member, running);
    }
    std::size_t index = 0;
    while (!isFree(slots, index) || memberKeeping(slots, index) != 0) ++index;
    return index;
}

}  // namespace

std::vector<WindowId> updateSlots(WindowSlots& slots, const std::vector<SeenWindow>& running,
                                  const std::vector<Rect>& places, WindowId main) {
    for (WindowId& window : slots.windows)
        if (window != 0 && !isRunning(running, window)) window = 0;
    noteMemberSlots(slots, running);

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
        putInSlot(slots, slotForNewcomer(slots, *seen, seen->id == main, running), seen->id);
        noteMemberSlots(slots, running);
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
    for (int& slot : slots.memberSlots)
        slot = slot == first ? second : slot == second ? first : slot;
    dropTrailingFreeSlots(slots);
}

void freeSlot(WindowSlots& slots, int slot) {
    if (slot < 1 || static_cast<std::size_t>(slot) > slots.windows.size()) return;
    slots.windows[static_cast<std::size_t>(slot - 1)] = 0;
    dropTrailingFreeSlots(slots);
}

void closeGaps(WindowSlots& slots) {
    std::erase(slots.windows, WindowId{0});
    // The running members' places are noted again at the next look.
    slots.memberSlots.clear();
}
