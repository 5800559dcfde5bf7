#include "team/published_members.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

struct Published {
    std::mutex mutex;
    std::vector<std::unique_ptr<const std::vector<PublishedMember>>> kept;
    std::atomic<const std::vector<PublishedMember>*> current{nullptr};
};

Published& published() {
    static Published& instance = *new Published;
    return instance;
}

const std::vector<PublishedMember> none;

}  // namespace

void publishMemberWindows(const std::vector<PublishedMember>& members) {
    Published& state = published();
    std::lock_guard lock(state.mutex);
    const std::vector<PublishedMember>* current = state.current.load();
    if (current ? *current == members : members.empty()) return;
    state.kept.push_back(std::make_unique<const std::vector<PublishedMember>>(members));
    state.current.store(state.kept.back().get(), std::memory_order_release);
}

const std::vector<PublishedMember>& publishedMemberWindows() {
    const std::vector<PublishedMember>* current = published().current.load(std::memory_order_acquire);
    return current ? *current : none;
}

std::uint32_t runningMembersMask() {
    std::uint32_t mask = 0;
    for (const PublishedMember& entry : publishedMemberWindows())
        if (entry.window != 0 && entry.member >= 1 && entry.member <= 32) mask |= 1u << (entry.member - 1);
    return mask;
}

int publishedMemberOfWindow(platform::WindowId window) {
    if (window == 0) return 0;
    for (const PublishedMember& entry : publishedMemberWindows())
        if (entry.window == window) return entry.member;
    return 0;
}

platform::WindowId publishedWindowOfMember(int member) {
    for (const PublishedMember& entry : publishedMemberWindows())
        if (entry.member == member) return entry.window;
    return 0;
}
