#include "delivery/delivery_worker.h"

#include "delivery/delivery.h"
#include "platform/platform.h"

void carryOutSendRequest(const SendRequest& request) {
    // A positive delay counts from the end of the previous delivery: one worker
    // serves the records strictly in order.
    if (request.delayMs > 0) platform::sleepMs(static_cast<std::uint32_t>(request.delayMs));
    deliverMessage(request.message, request.wParam, request.lParam, request.skipForeground != 0,
                   request.delayMs == -1);
}

void deliverQueuedRequests() {
    while (const auto request = tryTakeSendRequest()) carryOutSendRequest(*request);
}

void DeliveryWorker() {
    for (;;) carryOutSendRequest(waitForSendRequest());
}
