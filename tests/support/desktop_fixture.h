// One desktop for every test file, so a window id means the same everywhere:
// the player's main game window, two minions and a window of another program.
#pragma once

#include "platform/sim/sim_desktop.h"

namespace desk {

using platform::Rect;
using platform::WindowId;

inline constexpr WindowId mainWindow = 0x10;    // "GxWindowClass", framed
inline constexpr WindowId minionA = 0x20;       // "GxWindowClassD3d", covers its monitor
inline constexpr WindowId minionB = 0x30;       // "triuiScreen"
inline constexpr WindowId otherProgram = 0x40;  // "Notepad"

inline constexpr Rect mainRect{100, 50, 900, 650};
inline constexpr Rect minionARect = sim::defaultMonitor;
inline constexpr Rect minionBRect{0, 0, 640, 480};
inline constexpr Rect otherProgramRect{0, 0, 300, 300};

// Adds the four windows in handle order with the main one in front.
inline void addStandardDesktop() {
    sim::addWindow(mainWindow, "GxWindowClass", mainRect);
    sim::addWindow(minionA, "GxWindowClassD3d", minionARect);
    sim::addWindow(minionB, "triuiScreen", minionBRect);
    sim::addWindow(otherProgram, "Notepad", otherProgramRect);
    sim::setForeground(mainWindow);
}

}  // namespace desk
