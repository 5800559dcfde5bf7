// Lines added under the status label's text only while there is something to
// report: game windows that our posts cannot reach, posts that failed, and
// hooks that Windows took out and the watchdog put back.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

struct StatusNotices {
    std::size_t gameWindowsOutOfReach = 0;
    std::uint64_t failedPosts = 0;
    std::uint32_t hookReinstalls = 0;
};

// Empty when every count is 0; otherwise one "<BR>"-led line per count that is
// not, each linking to its section of the troubleshooting page where it helps.
QString statusNoticeLines(const StatusNotices& notices);
