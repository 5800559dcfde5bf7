#include "link/held_inputs.h"

#include "platform/window_messages.h"

#include <algorithm>

using namespace platform;

namespace {

// Which key or button a message is about: keys by their virtual key, X
// buttons by which one, the other buttons by their message alone.
std::uint32_t identity(const LinkRecord& r) {
    if (isWheelOrXButtonMessage(r.message)) return r.wParam >> 16;
    if (isButtonDownMessage(r.message) || isButtonUpMessage(r.message)) return 0;
    return r.wParam;
}

// Key-ups of WM_KEYDOWN and WM_SYSKEYDOWN release the same key either way.
std::uint32_t releaseFor(std::uint32_t downMessage) { return pairedMessage(downMessage); }

bool releases(std::uint32_t releaseMessage, std::uint32_t message) {
    if (message == WM_KEYUP || message == WM_SYSKEYUP) return releaseMessage == WM_KEYUP || releaseMessage == WM_SYSKEYUP;
    return releaseMessage == message;
}

}  // namespace

void noteHeldInput(HeldInputs& held, const LinkRecord& record) {
    const std::uint32_t id = identity(record);
    if (isKeyDownMessage(record.message) || isButtonDownMessage(record.message)) {
        const std::uint32_t release = releaseFor(record.message);
        const bool already = std::any_of(held.begin(), held.end(), [&](const HeldInput& h) {
            return releases(h.releaseMessage, release) && h.wParam == id && h.members == record.members;
        });
        if (!already) held.push_back({release, id, record.relativeX, record.relativeY, record.members});
        return;
    }
    std::erase_if(held, [&](HeldInput& h) {
        if (!releases(h.releaseMessage, record.message) || h.wParam != id) return false;
        if (record.members == 0) return true;
        // Held on every window, released on a few: the rest still hold it,
        // and a release to all of them at a drop is harmless where it is up.
        if (h.members == 0) return false;
        h.members &= ~record.members;
        return h.members == 0;
    });
}

std::vector<LinkRecord> takeReleasesOfHeldInputs(HeldInputs& held) {
    std::vector<LinkRecord> releases;
    for (const HeldInput& h : held) {
        // Mouse points travel as relative units beside the message, not in it.
        const bool key = h.releaseMessage == WM_KEYUP || h.releaseMessage == WM_SYSKEYUP;
        const WindowMessage release =
            releaseOfPress(pairedMessage(h.releaseMessage), key ? h.wParam : h.wParam << 16, 0);
        LinkRecord r{.message = release.message,
                     .wParam = static_cast<std::uint32_t>(release.wParam),
                     .keyLParam = key ? static_cast<std::uint32_t>(release.lParam) : 0,
                     .delayMs = 0,
                     .members = h.members};
        if (!key) {
            r.relativeX = h.relativeX;
            r.relativeY = h.relativeY;
        }
        releases.push_back(r);
    }
    held.clear();
    return releases;
}
