#include "mouse/click_rules.h"

#include "delivery/delivery.h"
#include "delivery/game_windows.h"
#include "delivery/send_queue.h"
#include "keys/key_list_index.h"
#include "keys/key_matching.h"
#include "mouse/click_tracking.h"
#include "platform/window_messages.h"

using namespace platform;

namespace {

// What the rules of one event work from.
struct ClickEvent {
    std::uint64_t message;
    const MouseEvent& event;
    std::uint32_t w0;  // the event's button-state mask
    std::uint64_t l0;  // the event's point as an lParam
    bool windowedClicks;
    // Shift and control for the masks and all three for the list, each read
    // once for the event.
    ModifierReading& modifiers;
};

constexpr std::uint32_t quickClickMs = 300;
constexpr std::uint32_t doubleClickMs = 450;

// Every record of the click rules is for the minions only.
void queue(std::uint64_t message, std::uint64_t wParam, std::uint64_t lParam, std::int32_t delayMs) {
    pushSendRequest(toMinions(static_cast<std::uint32_t>(message), wParam, lParam, delayMs));
}

void releaseHeldUpKey(MouseState& state) {
    if (!state.upKeyHeld) return;
    state.upKeyHeld = false;
    queue(WM_KEYUP, VK_UP, 0, timing::atOnce);
}

void applyBothButtons(const SettingsSnapshot& settings, MouseState& state) {
    if (settings.switches.emitUpKey) {
        state.upKeyHeld = true;
        queue(WM_KEYDOWN, VK_UP, 0, timing::paced);
    }
    // Holding both buttons is steering, not clicking: no release that follows
    // may count as a quick click or a double-click of what went before.
    clearMouseEvents(state);
}

// Goes to every game window at once, the main one too, ahead of whatever this
// event queues for the worker.
void sendSetView() {
    postToAllGameWindows(WM_KEYDOWN, VK_F9, 0);
    postToAllGameWindows(WM_KEYUP, VK_F9, 0);
}

// The press carries the release's point and mask, the release the press's
// point and the mask with its own button added.
void queueSingleClick(const ClickEvent& click, const MouseState& state) {
    const std::uint64_t press = pairedMessage(click.message);
    const std::optional<MouseStamp> pressStamp = findPressOfThisClick(state, click.message);
    if (!pressStamp) return;
    const std::uint32_t buttonValue = click.message == WM_LBUTTONUP ? MK_LBUTTON : MK_RBUTTON;
    queue(press, click.w0, click.l0, timing::paced);
    queue(click.message, buttonStateMask(click.message, click.event.mouseData, buttonValue, click.modifiers),
          pointToLParam({pressStamp->x, pressStamp->y}, click.windowedClicks), timing::atOnce);
}

void applyMacroRules(const ClickEvent& click, const SettingsSnapshot& settings, const MouseState& state) {
    const FeatureSwitches& s = settings.switches;
    const bool triple = settings.options.tripleAssist;
    if (click.message == WM_LBUTTONUP) {
        if (!recentWithin(state, WM_LBUTTONDOWN, quickClickMs) || !s.emitAssist) return;
        if (triple)
            state.startMacro(false, false);
        else
            pushKeyTap(VK_F12, timing::after(500));
        return;
    }
    if (!recentWithin(state, WM_RBUTTONDOWN, quickClickMs)) return;
    if (triple && s.emitAssistR) {
        state.startMacro(s.emitIWT, s.emitConfirm);
        return;
    }
    if (s.emitAssistR) pushKeyTap(VK_F12, timing::after(500));
    if (s.emitIWT) pushKeyTap(VK_F11, timing::paced);
    if (s.emitConfirm) pushKeyTap(VK_F10, timing::atOnce);
}

void applyReleaseRules(const ClickEvent& click, const SettingsSnapshot& settings, MouseState& state) {
    const FeatureSwitches& s = settings.switches;
    releaseHeldUpKey(state);
    const bool isDouble = recentWithin(state, click.message, doubleClickMs);
    const bool modified = anyModifierKeyDown();
    if (!modified && !isDouble) {
        applyMacroRules(click, settings, state);
        return;
    }
    // Set view goes out even when no single click follows.
    if (s.emitSetView) sendSetView();
    const bool singleClick = modified ? s.emitSingleClickMod || (isDouble && s.emitSingleClick) : s.emitSingleClick;
    if (singleClick) queueSingleClick(click, state);
}

// Every middle or X press and release goes through here on its way to the
// minions, so what they hold down is known.
void queueForwarded(const ClickEvent& click, std::uint64_t message, std::int32_t delayMs, MouseState& state) {
    queue(message, click.w0, click.l0, delayMs);
    noteForwardedButton(state.forwardedButtons, message, click.event.mouseData, click.l0);
}

void applyForwarding(const ClickEvent& click, const SettingsSnapshot& settings, MouseState& state) {
    if (keyListBlocks(mouseKeyCode(click.message, click.event.mouseData), *settings.keys,
                      settings.switches.blackListMode, click.modifiers))
        return;
    if (settings.options.windowedClicks && isWindowedMouseMessage(click.message) &&
        click.message != WM_MOUSEWHEEL && !coversMonitor(foregroundWindow())) {
        // A framed main window: the worker moves the real cursor over each
        // minion for a click, so middle and X clicks travel as one pair at the
        // release rather than leaving the cursor away while the button is held.
        if (isButtonUpMessage(click.message)) {
            queueForwarded(click, pairedMessage(click.message), timing::paced, state);
            queueForwarded(click, click.message, timing::atOnce, state);
        }
        return;
    }
    // Movement is never paced: a move per minion per Alt-Tab pause would
    // back up the queue for seconds.
    queueForwarded(click, click.message, click.message == WM_MOUSEMOVE ? timing::atOnce : timing::paced, state);
}

}  // namespace

bool isBroadcastMouseMessage(std::uint64_t m) {
    return m == WM_MOUSEMOVE || m == WM_MBUTTONDOWN || m == WM_MBUTTONUP || m == WM_MOUSEWHEEL ||
           m == WM_XBUTTONDOWN || m == WM_XBUTTONUP;
}

std::int32_t mouseKeyCode(std::uint64_t message, std::uint32_t mouseData) {
    switch (message) {
    case WM_MOUSEMOVE: return 11;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return 4;
    case WM_MOUSEWHEEL: return 7;
    case WM_XBUTTONDOWN: case WM_XBUTTONUP: return (mouseData >> 16) == 1 ? 5 : 6;
    default: return 0;
    }
}

std::uint64_t pointToLParam(Point point, bool windowedClicks) {
    if (windowedClicks) screenToClient(foregroundWindow(), point);
    return pointToMouseLParam(point);
}

void translateClick(std::uint64_t message, const MouseEvent& event, const SettingsSnapshot& settings,
                    MouseState& state) {
    // The snapshot's option serves the points too: one set of values for all
    // of the event's rules.
    const bool windowedClicks = settings.options.windowedClicks;
    ModifierReading modifiers;
    const ClickEvent click{message, event, buttonStateMask(message, event.mouseData, 0, modifiers),
                           pointToLParam(event.pt, windowedClicks), windowedClicks, modifiers};
    switch (message) {
    case WM_LBUTTONDOWN:
        if (isKeyDown(VK_RBUTTON)) applyBothButtons(settings, state);
        return;
    case WM_RBUTTONDOWN:
        if (isKeyDown(VK_LBUTTON)) applyBothButtons(settings, state);
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        applyReleaseRules(click, settings, state);
        return;
    default:
        if (isBroadcastMouseMessage(message)) applyForwarding(click, settings, state);
        return;
    }
}

void translateClickWhileInactive(std::uint64_t message, MouseState& state) {
    if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) releaseHeldUpKey(state);
}
