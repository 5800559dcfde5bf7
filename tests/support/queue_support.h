// Reading what the rules queued for the delivery worker.
#pragma once

#include "delivery/send_queue.h"

#include <ostream>
#include <vector>

// "{WM_KEYDOWN, 0x7B, 0x0, 1, 500}" in every failure message: one printer for
// records, naming messages as the simulated desktop's trace does.
inline std::ostream& operator<<(std::ostream& out, const SendRequest& r) { return out << describeSendRequest(r); }

// Takes every queued record, in queue order.
inline std::vector<SendRequest> takeQueued() {
    std::vector<SendRequest> records;
    while (const auto record = tryTakeSendRequest()) records.push_back(*record);
    return records;
}
