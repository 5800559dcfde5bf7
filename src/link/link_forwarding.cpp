#include "link/link_forwarding.h"

#include "delivery/delivery_worker.h"
#include "platform/platform.h"
#include "platform/window_messages.h"
#include "settings/broadcast_settings.h"

#include <atomic>
#include <mutex>

using namespace platform;

namespace {
// Held by the worker while a record goes out, and by whoever changes the
// endpoint: once forwardQueuedRecordsTo(nullptr) returns, no send is under way,
// so the caller may stop and free the endpoint. Never destroyed, as the worker
// may still pass through here while the process ends.
std::mutex& forwardingMutex = *new std::mutex;
LinkEndpoint* forwardingEndpoint = nullptr;  // guarded by forwardingMutex
// A look without the lock, so a PC that is not linked pays nothing.
std::atomic<bool> forwarding{false};
}  // namespace

void forwardQueuedRecordsTo(LinkEndpoint* endpoint) {
    {
        std::lock_guard lock(forwardingMutex);
        forwardingEndpoint = endpoint;
        forwarding = endpoint != nullptr;
    }
    setTakenRecordObserver(endpoint ? forwardTakenRecord : nullptr);
}

void forwardTakenRecord(const SendRequest& request) {
    if (!forwarding) return;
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
            Point point = mouseLParamToPoint(request.lParam);
            screenToClient(main, point);
            outgoing.lParam = pointToMouseLParam(point);
        }
    }
    const auto record = linkRecordFromRequest(outgoing, mainRect);
    if (!record) return;
    std::lock_guard lock(forwardingMutex);
    if (forwardingEndpoint) sendToPairedPcs(*forwardingEndpoint, *record);
}
