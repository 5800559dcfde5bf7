#include "link/paired_link.h"

#include "broadcast/running_broadcast.h"
#include "link/link_endpoint.h"
#include "link/link_forwarding.h"
#include "link/link_settings.h"
#include "link/pause_mailbox.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSettings>
#include <string>

namespace {
LinkEndpoint* runningLink = nullptr;
// Never destroyed: a queued call may still look here while the program ends.
PauseMailbox& pauseMailbox = *new PauseMailbox;
std::string lastStartError;
}  // namespace

void startPairedLink() {
    if (runningLink) return;
    lastStartError.clear();
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    LinkConfig config = loadLinkConfig(settings);
    if (config.pairedPcs.empty()) return;
    // The broadcast state belongs to the GUI thread, where the hooks run: the
    // link thread only queues the paired PC's pause state there.
    config.onPauseState = [](bool paused) {
        if (!putPauseState(pauseMailbox, paused)) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                if (const auto newest = takePauseState(pauseMailbox)) setBroadcastPaused(*newest);
            },
            Qt::QueuedConnection);
    };
    std::string error;
    runningLink = startLink(config, &error);
    // The program runs on for this PC's game windows; the "Several PCs" window
    // says why the link is off, so nothing holds up the start.
    if (!runningLink) {
        lastStartError = error.empty() ? std::string("the link could not start") : error;
        return;
    }
    forwardQueuedRecordsTo(runningLink);
}

void stopPairedLink() {
    if (!runningLink) return;
    // The worker lets go of the endpoint before it is destroyed.
    forwardQueuedRecordsTo(nullptr);
    stopLink(runningLink);
    runningLink = nullptr;
}

void restartPairedLink() {
    stopPairedLink();
    startPairedLink();
}

LinkEndpoint* pairedLink() { return runningLink; }

const std::string& pairedLinkStartError() { return lastStartError; }
