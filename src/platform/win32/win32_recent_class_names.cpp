// Class names of windows the system has just named, remembered per thread for
// a second. The hooks ask for the foreground window's class at every event and
// the worker for every top-level window's at every look; under Wine each
// answer costs two round trips to the wineserver (the class atom, then its
// name), which at a 1,000 Hz mouse is most of what the hooks and the worker do.
// Only windows the caller has just had named by the system come here (see
// platform.h), so a remembered name always belongs to a living window.
#include "platform/win32/win32_windows.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint32_t rememberMs = 1000;
// The longest class name Windows allows is 256 characters.
constexpr std::size_t longestClassName = 256;

struct RememberedName {
    WindowId window = 0;
    std::uint32_t readAtTick = 0;
    char name[longestClassName + 1] = {};
};

// Per thread, so no lock: the hooks' thread and the worker each keep theirs.
// Enough for every top-level window of a busy desktop; beyond that the oldest
// slot is read again.
struct RememberedNames {
    std::array<RememberedName, 96> slots;
    std::size_t next = 0;
};

RememberedNames& rememberedNames() {
    thread_local RememberedNames names;
    return names;
}

RememberedName* find(RememberedNames& names, WindowId window, std::uint32_t now) {
    for (RememberedName& slot : names.slots)
        if (slot.window == window) return now - slot.readAtTick < rememberMs ? &slot : nullptr;
    return nullptr;
}

RememberedName& slotFor(RememberedNames& names, WindowId window) {
    for (RememberedName& slot : names.slots)
        if (slot.window == window) return slot;
    RememberedName& slot = names.slots[names.next];
    names.next = (names.next + 1) % names.slots.size();
    return slot;
}

// As windowClassName writes a name: zero-filled, at most size - 1 characters.
void copyName(const char* name, char* buffer, std::size_t size) {
    std::memset(buffer, 0, size);
    std::memcpy(buffer, name, std::min(std::strlen(name), size - 1));
}

}  // namespace

void recentWindowClassName(WindowId window, char* buffer, std::size_t size) {
    if (size == 0) return;
    RememberedNames& names = rememberedNames();
    const std::uint32_t now = GetTickCount();
    if (const RememberedName* known = find(names, window, now); known && window != 0) {
        copyName(known->name, buffer, size);
        return;
    }
    char name[longestClassName + 1] = {};
    if (GetClassNameA(win32::toHwnd(window), name, sizeof name) == 0) {
        std::memset(buffer, 0, size);  // gone, or no window: nothing to remember
        return;
    }
    RememberedName& slot = slotFor(names, window);
    slot.window = window;
    slot.readAtTick = now;
    std::memcpy(slot.name, name, sizeof name);
    copyName(name, buffer, size);
}

}  // namespace platform
