#include "broadcast/held_input.h"

#include "keyboard/key_map_rule.h"
#include "mouse/forwarded_buttons.h"
#include "platform/platform.h"
#include "platform/window_messages.h"

std::vector<SendRequest> releasesOfHeldInput(const RunningBroadcast& broadcast) {
    std::vector<SendRequest> releases;
    const KeyboardState& keyboard = broadcast.keyboard;
    for (std::size_t vk = 0; vk < keyboard.keysDownSent.size(); ++vk)
        if (keyboard.keysDownSent.test(vk)) {
            const platform::WindowMessage release = platform::releaseOfPress(platform::WM_KEYDOWN, vk, 0);
            releases.push_back(toMinions(release.message, release.wParam, release.lParam, timing::atOnce));
        }
    const MouseState& mouse = broadcast.mouse;
    // The up arrow may be held as a typed key already; one release serves both.
    if (mouse.upKeyHeld && !keyboard.keysDownSent.test(platform::VK_UP))
        releases.push_back(toMinions(platform::WM_KEYUP, platform::VK_UP, 0, timing::atOnce));
    for (std::size_t button = 0; button < mouse.forwardedButtons.down.size(); ++button)
        if (mouse.forwardedButtons.down.test(button))
            releases.push_back(forwardedButtonRelease(button, mouse.forwardedButtons.pressLParams[button]));
    return releases;
}

std::size_t releaseHeldInput(RunningBroadcast& broadcast) {
    const std::vector<SendRequest> releases = releasesOfHeldInput(broadcast);
    for (const SendRequest& release : releases) pushSendRequest(release);
    broadcast.keyboard.keysDownSent.reset();
    broadcast.mouse.upKeyHeld = false;
    broadcast.mouse.forwardedButtons = {};
    // Mapped keys go up on exactly those that got them.
    return releases.size() + releaseMappedKeys(broadcast.keyboard.keyMaps);
}
