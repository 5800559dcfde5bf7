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
    if (deliverMessageTo(view.targets, view.windowedClick, request.message, request.wParam, request.lParam,
                         request.skipForeground != 0, request.delayMs == -1))
        view.current = false;
}

WorkerView& standInWorkerView() {
    static WorkerView& view = *new WorkerView;
    return view;
}

void deliverQueuedRequests() {
    // One view for the process, as the worker has, so a windowed release
    // finds its press.
    WorkerView& view = standInWorkerView();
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
