// This PC's own IPv4 addresses, as the other PC would give them when pairing
// this one, and as the interfaces the link may listen on.
#pragma once

#include <QStringList>

// The addresses of the interfaces that are up, in the system's order; the
// loopback address (127.0.0.1) only when asked for, since another PC cannot
// reach this one there.
QStringList ownAddresses(bool withLoopback);
