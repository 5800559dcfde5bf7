// What the window does with a focus key the hook recorded: the member it
// names comes to the front, and with it the broadcasting, which always goes
// from the game window in front. With layouts on it is a swap into the main
// place, as its swap key would do; without, the window only comes forward.
#pragma once

#include "keymaps/focus_request.h"
#include "layout/layout_options.h"
#include "platform/platform.h"
#include "team/team_windows.h"

// The member a request names: its member, or the running member after (or
// before) the one in front in member order, round the end; with no member
// in front, the first (or last) running one. 0: none running.
int focusedMember(const FocusRequest& request, const TeamWindows& windows, platform::WindowId front);

// Brings the named member's window to the front (layouts: null while off).
// False when that member has no window.
bool focusMember(const FocusRequest& request, const LayoutOptions* layouts);
