// A focus key the player pressed, handed from the keyboard hook (which only
// records it) to the window's timer (which brings the member to the front).
#pragma once

#include "keymaps/key_map.h"

struct FocusRequest {
    bool pending = false;
    FocusStep step = FocusStep::member;
    int member = 0;  // FocusStep::member
    friend bool operator==(const FocusRequest&, const FocusRequest&) = default;
};

// Whether the maps in force have a focus key: only then does the window look
// for requests at the pace of the swap keys.
bool publishedKeyMapsFocus();
