#include "link/link_forwarding.h"

#include "delivery/delivery_worker.h"
#include "keymaps/key_map_publish.h"
#include "platform/platform.h"
#include "platform/window_messages.h"
#include "settings/broadcast_settings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>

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

bool pairedPcIsNamed(const PairedPc& pc, std::string_view name) {
    const auto sameText = [](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    if (sameText(pc.address, name)) return true;
    return sameText(pc.address + ":" + std::to_string(pc.port), name);
}

void forwardTakenRecord(const SendRequest& request) {
    if (!forwarding) return;
    // This PC's members, or every window with the main one included: this
    // PC's own business.
    if (request.pc == 0 && (request.members != 0 || !request.skipForeground)) return;
    // A paired PC's members, by the name the published key maps give it. A
    // record for none of its members has nothing to carry.
    std::shared_ptr<const PublishedKeyMaps> maps;
    const std::string* pcName = nullptr;
    if (request.pc != 0) {
        if (request.members == 0) return;
        maps = publishedKeyMaps();
        if (request.pc > maps->pcs.size()) return;
        pcName = &maps->pcs[request.pc - 1];
    }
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
    if (!forwardingEndpoint) return;
    if (!pcName) {
        sendToPairedPcs(*forwardingEndpoint, *record);
        return;
    }
    const std::vector<PairedPc>& pcs = linkedPcs(*forwardingEndpoint);
    for (std::size_t i = 0; i < pcs.size(); ++i)
        if (pairedPcIsNamed(pcs[i], *pcName)) sendToPairedPc(*forwardingEndpoint, i, *record);
}
