// The leading PC's side: every record the local rules queue for the minions
// also goes to the paired PCs. The delivery worker hands each record over as
// it takes it (so the hook thread never sends), and only while a link runs.
#pragma once

#include "delivery/send_queue.h"
#include "link/link_endpoint.h"

// The endpoint that records go out through; null stops forwarding. The
// caller keeps the endpoint alive until it has set null again.
void forwardQueuedRecordsTo(LinkEndpoint* endpoint);
// One record as the worker takes it: mouse points are made relative to the
// window in front (the main), then the record is sent.
void forwardTakenRecord(const SendRequest& request);
