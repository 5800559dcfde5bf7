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
}  // namespace

void startPairedLink() {
    if (runningLink) return;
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
    if (!runningLink) {
        const std::string text = "Herdcaller cannot reach the paired PCs (" + error +
                                 "). It runs on for this PC's game windows only.";
        platform::messageBox(text.c_str(), "Several PCs", platform::MB_ICONERROR);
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
