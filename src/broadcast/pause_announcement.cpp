#include "broadcast/pause_announcement.h"

#include <atomic>

namespace {
// The count and the state in one word, so a reader never sees one without
// the other.
std::atomic<std::uint32_t> announcement{0};
}  // namespace

void announcePauseToggle(bool paused) {
    const std::uint32_t toggles = (announcement.load(std::memory_order_relaxed) >> 1) + 1;
    announcement.store((toggles << 1) | (paused ? 1u : 0u), std::memory_order_release);
}

PauseAnnouncement lastPauseAnnouncement() {
    const std::uint32_t word = announcement.load(std::memory_order_acquire);
    return {.toggles = word >> 1, .paused = (word & 1u) != 0};
}
