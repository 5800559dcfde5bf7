// The running link to paired PCs, one per process, as the program starts and
// ends it. It runs only when the settings store pairs at least one PC, so a
// player on one PC runs exactly what ran before.
#pragma once

#include <string>

struct LinkEndpoint;

// After the delivery worker, before the window: reads the "link" group of the
// settings store, starts the link when a PC is paired and hands it every
// record the worker takes for the minions. When the port cannot be opened the
// program runs on without the link and keeps the reason (pairedLinkStartError)
// for the "Several PCs" window; nothing waits for the player.
void startPairedLink();
// Stops forwarding, then the link; the paired PCs see the connection drop and
// release what this PC held down there. Nothing to do when none runs.
void stopPairedLink();
// After the player changed the pairing: the link ends (the PCs it linked
// release what this PC held there) and starts again from the store, or stays
// off when nothing is paired any more.
void restartPairedLink();
// The running link, or null (GUI thread).
LinkEndpoint* pairedLink();
// Why the last start found PCs paired and still left the link off, as the
// link said it (e.g. "cannot listen on tcp://*:47190: Address already in
// use"); empty when it started, or when nothing is paired (GUI thread).
const std::string& pairedLinkStartError();
