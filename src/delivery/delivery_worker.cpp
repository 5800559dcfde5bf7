#include "delivery/delivery_worker.h"

#include "platform/platform.h"

#include <atomic>

namespace {
std::atomic<TakenRecordObserver> takenRecordObserver{nullptr};
}  // namespace

void setTakenRecordObserver(TakenRecordObserver observer) { takenRecordObserver = observer; }

void carryOutSendRequest(const SendRequest& request, WorkerView& view) {
    if (const TakenRecordObserver observer = takenRecordObserver) observer(request);
    // A positive delay counts from the end of the previous delivery: one worker
    // serves the records strictly in order.
    if (request.delayMs > 0) {
        platform::sleepMs(static_cast<std::uint32_t>(request.delayMs));
        view.current = false;
    }
    const std::uint32_t now = platform::tickCount();
    if (!view.current || now - view.takenAtTick >= workerViewMaxAgeMs) {
        findDeliveryTargets(view.targets);
        view.current = true;
        view.takenAtTick = now;
    }
    if (deliverMessageTo(view.targets, view.savedCursorPos, request.message, request.wParam, request.lParam, request.skipForeground != 0,
                         request.delayMs == -1))
        view.current = false;
}

void deliverQueuedRequests() {
    // The tests' stand-in for the worker keeps one view for the process, as
    // the worker does, so a windowed release finds its press's cursor.
    static WorkerView view;
    view.current = false;
    while (const auto request = tryTakeSendRequest()) carryOutSendRequest(*request, view);
}

void serveNextSendRequest(WorkerView& view) {
    if (const auto backlog = tryTakeSendRequest()) {
        carryOutSendRequest(*backlog, view);
        return;
    }
    // A record that finds the worker idle always sees the desktop of its own
    // moment.
    view.current = false;
    carryOutSendRequest(waitForSendRequest(), view);
}

void DeliveryWorker() {
    WorkerView view;
    for (;;) serveNextSendRequest(view);
}
