// Taking the game windows' frames (title bar and sizing border) off, and
// putting them back exactly as they were: when the player turns the option
// or the layouts off, and when Herdcaller closes.
#pragma once

#include "platform/platform.h"

#include <vector>

// The frame bits taken off; every other bit of the style stays.
inline constexpr std::uint32_t frameStyleBits = platform::WS_CAPTION | platform::WS_THICKFRAME |
                                                 platform::WS_SYSMENU | platform::WS_MINIMIZEBOX |
                                                 platform::WS_MAXIMIZEBOX;

// Remembers the style the first time, then clears the frame bits if any is set.
void removeFrame(platform::WindowId window);
void putFrameBack(platform::WindowId window);
void putAllFramesBack();
// Windows that closed need nothing put back: forget them.
void forgetFramesOfClosedWindows(const std::vector<platform::WindowId>& running);
bool frameRemoved(platform::WindowId window);
