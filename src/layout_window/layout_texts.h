// What the "Window layout" window says about layouts, monitors and the game
// windows in their slots.
#pragma once

#include "platform/platform.h"

#include <QString>
#include <QStringList>

// In the order of LayoutKind.
QStringList layoutKindNames();
// "2: 2560 x 1440 at (1920, -360), 150 %"; the primary says so.
QString monitorText(int number, const platform::Monitor& monitor);
// "3: GxWindowClass 0x30, 480 x 260 at (480, 780): in place"; a team
// member's window is named by the member: "3: 2 Tank, 480 x 260 ...". A free
// slot says "3: free". What the placement says, in the player's words.
QString slotText(int slot, platform::WindowId window);
// "Slot 3:", or with a member's window in the slot "Slot 3 (2 Tank):".
QString swapKeyLabelText(int slot, platform::WindowId window);
