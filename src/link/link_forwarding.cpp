#include "link/link_forwarding.h"

#include "delivery/delivery_worker.h"
#include "platform/platform.h"
#include "settings/broadcast_settings.h"

#include <atomic>

using namespace platform;

namespace {
std::atomic<LinkEndpoint*> forwardingEndpoint{nullptr};
}  // namespace

void forwardQueuedRecordsTo(LinkEndpoint* endpoint) {
    forwardingEndpoint = endpoint;
    setTakenRecordObserver(endpoint ? forwardTakenRecord : nullptr);
}

void forwardTakenRecord(const SendRequest& request) {
    LinkEndpoint* endpoint = forwardingEndpoint;
    if (!endpoint) return;
    // Only what goes to the minions: a record for every window, the main one
    // included, is this PC's own business.
    if (!request.skipForeground) return;
    SendRequest outgoing = request;
    Rect mainRect;
    if (isLinkMouseMessage(request.message)) {
        const WindowId main = foregroundWindow();
        if (!windowRect(main, mainRect)) return;
        // The rules give a point in the main window's client coordinates when
        // windowed clicks are on, and in screen coordinates otherwise.
        if (!copyProgramOptions().windowedClicks) {
            Point point{static_cast<std::int16_t>(request.lParam & 0xFFFF),
                        static_cast<std::int16_t>((request.lParam >> 16) & 0xFFFF)};
            screenToClient(main, point);
            outgoing.lParam = static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.x)) |
                              (static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.y)) << 16);
        }
    }
    if (const auto record = linkRecordFromRequest(outgoing, mainRect)) sendToPairedPcs(*endpoint, *record);
}
