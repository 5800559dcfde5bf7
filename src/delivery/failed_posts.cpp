#include "delivery/failed_posts.h"

#include <atomic>

namespace {
// Lock-free: the hook thread counts here too, and must never wait.
std::atomic<std::uint64_t> failedPosts{0};
}  // namespace

void countFailedPost() { failedPosts.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t failedPostCount() { return failedPosts.load(std::memory_order_relaxed); }

void clearFailedPostCount() { failedPosts.store(0, std::memory_order_relaxed); }
