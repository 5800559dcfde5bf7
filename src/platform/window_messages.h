// What kind of window message a number is, and its printable name.
//
// These live beside the message numbers rather than with the rules because
// they classify Windows' own vocabulary and nothing else: the delivery (which
// moves the cursor for a windowed button message) and the mouse rules (which
// pair a release with its press) both ask, and neither may depend on the
// other. They read no state and never wait, so the hook path may call them.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// WM_KEYDOWN or WM_SYSKEYDOWN.
constexpr bool isKeyDownMessage(std::uint64_t message) { return (message & ~std::uint64_t{4}) == WM_KEYDOWN; }

constexpr bool isWheelOrXButtonMessage(std::uint64_t message) {
    return message >= WM_MOUSEWHEEL && message <= WM_XBUTTONUP;
}

// Left, right, middle and X button presses; and their releases.
constexpr bool isButtonDownMessage(std::uint64_t m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_XBUTTONDOWN;
}
constexpr bool isButtonUpMessage(std::uint64_t m) {
    return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP || m == WM_XBUTTONUP;
}

// The messages whose point is adapted to each minion while the main window is
// framed: button presses and releases and the wheel, never moves or keys.
constexpr bool isWindowedMouseMessage(std::uint64_t m) {
    return isButtonDownMessage(m) || isButtonUpMessage(m) || m == WM_MOUSEWHEEL;
}

// A point as a mouse message's lParam: x in bits 0 to 15 and y in bits 16 to
// 31, each cut to a signed 16-bit number as Windows does.
constexpr std::uint64_t pointToMouseLParam(Point point) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.x)) |
           (static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.y)) << 16);
}
// The point of a mouse message's lParam, both coordinates signed.
constexpr Point mouseLParamToPoint(std::uint64_t lParam) {
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

// The lParam of a key-up Herdcaller makes to let go of a key: the rules pass
// on a player's key-up with only the transition bit set (bit 31), so a
// release made here looks the same.
inline constexpr std::uint32_t keyReleaseLParam = 0x80000000;

// What lets go of a key or button pressed with (message, wParam, lParam): the
// paired message, the key, or for an X button its word with no button flags,
// and for a button the press's own point.
struct WindowMessage {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::uint64_t lParam = 0;
    friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};
constexpr WindowMessage releaseOfPress(std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam);

// The other half of a down/up pair, 0 for any other message.
constexpr std::uint32_t pairedMessage(std::uint64_t message) {
    switch (message) {
    case WM_KEYDOWN: return WM_KEYUP;
    case WM_KEYUP: return WM_KEYDOWN;
    case WM_SYSKEYDOWN: return WM_SYSKEYUP;
    case WM_SYSKEYUP: return WM_SYSKEYDOWN;
    case WM_LBUTTONDOWN: return WM_LBUTTONUP;
    case WM_LBUTTONUP: return WM_LBUTTONDOWN;
    case WM_RBUTTONDOWN: return WM_RBUTTONUP;
    case WM_RBUTTONUP: return WM_RBUTTONDOWN;
    case WM_MBUTTONDOWN: return WM_MBUTTONUP;
    case WM_MBUTTONUP: return WM_MBUTTONDOWN;
    case WM_XBUTTONDOWN: return WM_XBUTTONUP;
    case WM_XBUTTONUP: return WM_XBUTTONDOWN;
    default: return 0;
    }
}

constexpr WindowMessage releaseOfPress(std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam) {
    if (isKeyDownMessage(message)) return {pairedMessage(message), wParam, keyReleaseLParam};
    const std::uint64_t xButtonWord = message == WM_XBUTTONDOWN ? wParam & 0xFFFF0000 : 0;
    return {pairedMessage(message), xButtonWord, lParam};
}

// "WM_KEYDOWN" for the messages Herdcaller sends, the number in hex for any
// other; for traces and failure messages, never on the hook path.
inline std::string messageName(std::uint32_t message) {
    switch (message) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_MBUTTONDOWN: return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP: return "WM_MBUTTONUP";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    case WM_XBUTTONDOWN: return "WM_XBUTTONDOWN";
    case WM_XBUTTONUP: return "WM_XBUTTONUP";
    default: {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", message);
        return text;
    }
    }
}

}  // namespace platform
