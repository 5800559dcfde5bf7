#include "delivery/delivery_worker.h"

#include "delivery/failed_posts.h"
#include "platform/platform.h"
#include "platform/window_messages.h"
#include "settings/broadcast_settings.h"

#include <atomic>

namespace {
std::atomic<TakenRecordObserver> takenRecordObserver{nullptr};

void post(platform::WindowId window, const SendRequest& record) {
    if (!platform::postMessage(window, record.message, record.wParam, record.lParam)) countFailedPost();
}

// A repeat of a held key takes a second or more to go round the minions with
// the Alt-Tab imitation. When the player lets go meanwhile, the release takes
// over: the minions not yet reached get it in place of the repeat (they hold
// the key since its first press), then those reached get it too, each after
// its usual pause. So the key-up reaches every minion within one paced
// delivery of the release, instead of after the rest of the repeat and then
// its own.
void deliverRepeatGivingWayToRelease(const SendRequest& repeat, WorkerView& view) {
    std::optional<SendRequest> release;
    GameWindowList& reached = view.repeatReached;
    reached.clear();
    findRecipientWindows(view.targets, recipientsOf(repeat), view.recipientWindows);
    for (platform::WindowId window : view.recipientWindows) {
        platform::sleepMs(altTabPauseMs());
        if (!release && (release = takeReleaseOfRepeatInHand(repeat)))
            if (const TakenRecordObserver observer = takenRecordObserver) observer(*release);
        if (!release) reached.push_back(window);
        post(window, release ? *release : repeat);
    }
    if (!release) return;
    for (platform::WindowId window : reached) {
        platform::sleepMs(altTabPauseMs());
        post(window, *release);
    }
}
}  // namespace

void setTakenRecordObserver(TakenRecordObserver observer) { takenRecordObserver = observer; }

void carryOutSendRequest(const SendRequest& request, WorkerView& view) {
    if (const TakenRecordObserver observer = takenRecordObserver) observer(request);
    if (request.pc != 0) return;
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
    if (request.delayMs == timing::paced && platform::isKeyDownMessage(request.message) &&
        copyProgramOptions().imitateAltTab && recordInHandIsRepeat()) {
        deliverRepeatGivingWayToRelease(request, view);
        view.current = false;
        return;
    }
    if (deliverMessageTo(view.targets, view.windowedClick, view.recipientWindows, request.message, request.wParam,
                         request.lParam, recipientsOf(request), request.delayMs == timing::paced))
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
