#include "layout_window/layout_controller.h"

#include "broadcast/running_broadcast.h"
#include "keyboard/key_map_rule.h"
#include "layout/arrange.h"
#include "layout/arrangement.h"
#include "layout/focus_member.h"
#include "layout/window_slots.h"
#include "team/team_run.h"

#include <QTimerEvent>

namespace {

constexpr int swapPollMs = 15;
constexpr int watchMs = 200;
// While no key map has a focus key, the look for one is only a check that
// none has come.
constexpr int idleFocusPollMs = 200;

}  // namespace

LayoutController::LayoutController(QObject* parent) : QObject(parent), store(QStringLiteral("HerdCaller"), QString()) {
    current = loadLayoutChoices(store);
    startOrStop();
    focusTimer.start(focusPollMs, Qt::CoarseTimer, this);
}

LayoutController::~LayoutController() {
    storeSwapKeys({});
    if (current.enabled) stopArranging();
}

void LayoutController::setChoices(const LayoutChoices& choices) {
    if (choices == current) return;
    const LayoutChoices previous = current;
    current = choices;
    saveLayoutChoices(store, current);
    store.sync();
    if (previous.enabled && !current.enabled) {
        stopArranging();
    } else if (current.enabled) {
        const LayoutOptions& before = previous.options;
        const LayoutOptions& now = current.options;
        const bool newPlaces = !previous.enabled || before.kind != now.kind || before.monitor != now.monitor ||
                               before.savedPlaces != now.savedPlaces || before.removeFrames != now.removeFrames;
        if (newPlaces) arrangeWindows(now, ArrangeReason::playerAsked);
    }
    startOrStop();
    emit arrangementChanged();
}

void LayoutController::applyNow() {
    if (!current.enabled) return;
    arrangeWindows(current.options, ArrangeReason::playerAsked);
    emit arrangementChanged();
}

void LayoutController::saveCurrentPositions() {
    LayoutChoices choices = current;
    choices.options.savedPlaces = currentPlaces();
    choices.options.kind = LayoutKind::saved;
    setChoices(choices);
}

void LayoutController::exchangeSlots(int first, int second) {
    ::exchangeSlots(arrangement().windowSlots, first, second);
    applyNow();
}

void LayoutController::followTeam() {
    if (const Team* team = currentTeam(teamRun().teams)) setChoices(withTeamLayout(current, team->layout));
}

void LayoutController::closeGaps() {
    ::closeGaps(arrangement().windowSlots);
    applyNow();
}

void LayoutController::takeSwapRequest() {
    RunningBroadcast* broadcast = runningBroadcast();
    const int slot = broadcast ? ::takeSwapRequest(broadcast->swapKeys) : 0;
    if (slot == 0 || !current.enabled) return;
    swapIntoMainPlace(slot, current.options);
    emit arrangementChanged();
}

void LayoutController::takeFocusRequest() {
    RunningBroadcast* broadcast = runningBroadcast();
    const std::optional<FocusRequest> request =
        broadcast ? ::takeFocusRequest(broadcast->keyboard.keyMaps) : std::nullopt;
    if (request && focusMember(*request, current.enabled ? &current.options : nullptr) && current.enabled)
        emit arrangementChanged();
    // At the swap keys' pace only while a key map has a focus key.
    const int wanted = publishedKeyMapsFocus() ? swapPollMs : idleFocusPollMs;
    if (wanted != focusPollMs) {
        focusPollMs = wanted;
        focusTimer.start(focusPollMs, wanted == swapPollMs ? Qt::PreciseTimer : Qt::CoarseTimer, this);
    }
}

void LayoutController::watchWindows() {
    if (!current.enabled) return;
    watchGameWindows(current.options);
    emit arrangementChanged();
}

void LayoutController::timerEvent(QTimerEvent* event) {
    if (event->timerId() == swapTimer.timerId())
        takeSwapRequest();
    else if (event->timerId() == watchTimer.timerId())
        watchWindows();
    else if (event->timerId() == focusTimer.timerId())
        takeFocusRequest();
}

void LayoutController::startOrStop() {
    if (current.enabled) {
        storeSwapKeys(parseSwapKeys(current.swapKeyTexts));
        if (!swapTimer.isActive()) swapTimer.start(swapPollMs, Qt::PreciseTimer, this);
        if (!watchTimer.isActive()) watchTimer.start(watchMs, Qt::CoarseTimer, this);
    } else {
        storeSwapKeys({});
        swapTimer.stop();
        watchTimer.stop();
    }
}
