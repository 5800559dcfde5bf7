#include "link/paired_link.h"

#include "link/link_endpoint.h"
#include "link/link_forwarding.h"
#include "link/link_settings.h"
#include "platform/platform.h"

#include <QSettings>
#include <string>

namespace {
LinkEndpoint* runningLink = nullptr;
}  // namespace

void startPairedLink() {
    if (runningLink) return;
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    const LinkConfig config = loadLinkConfig(settings);
    if (config.pairedPcs.empty()) return;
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

LinkEndpoint* pairedLink() { return runningLink; }
