// The pause key's toggles, told to whoever carries them further (the link to
// paired PCs). The keyboard hook only counts a toggle here, without a lock or
// an allocation; the link's thread looks at the count and sends the state
// when it moved. A pause state set from another PC is not counted, so two
// PCs never echo a toggle back and forth.
#pragma once

#include <cstdint>

struct PauseAnnouncement {
    std::uint32_t toggles = 0;  // every toggle since the process started
    bool paused = false;        // the state after the last one
    friend bool operator==(const PauseAnnouncement&, const PauseAnnouncement&) = default;
};

// Hook thread: the player's pause key left broadcasting paused or running.
void announcePauseToggle(bool paused);
// Any thread.
PauseAnnouncement lastPauseAnnouncement();
