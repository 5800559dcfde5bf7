#include "delivery/wait_for_delivery.h"

#include "delivery/send_queue.h"

#include <thread>

bool waitUntilQueueDelivered(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!sendQueueIdle()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
