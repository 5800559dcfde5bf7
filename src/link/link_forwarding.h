// The leading PC's side: every record the local rules queue for the minions
// also goes to the paired PCs, and a record for a paired PC's members to that
// PC alone. The delivery worker hands each record over as it takes it (so the
// hook thread never sends), and only while a link runs.
#pragma once

#include "delivery/send_queue.h"
#include "link/link_endpoint.h"

#include <string_view>

// The endpoint that records go out through; null stops forwarding. The
// caller keeps the endpoint alive until it has set null again.
void forwardQueuedRecordsTo(LinkEndpoint* endpoint);
// One record as the worker takes it: mouse points are made relative to the
// window in front (the main), then the record is sent:
// - a record for the minions with no members: to every paired PC, as always;
// - pc n: only to the paired PC the published key maps name n (every paired
//   PC that name fits), carrying its members;
// - members and pc 0, or a record for every window, the main one included:
//   this PC's own business, to no paired PC.
void forwardTakenRecord(const SendRequest& request);
// Whether a key map's name for a paired PC means this one: its address as it
// is paired (letters in any case), or that address, a colon and its port,
// which tells apart two PCs paired at one address.
bool pairedPcIsNamed(const PairedPc& pc, std::string_view name);
