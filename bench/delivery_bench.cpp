// The delivery worker's side: how many records per second one thread can
// carry out when every record walks all top-level windows (as the worker does,
// with no cache) to find three minions, and how that cost grows with the
// number of windows on the desktop.
//
// Counters:
//   records_per_s       records delivered per second (the goal: at least 8,000
//                       mouse moves per second among 1,000 windows)
//   x_8000_per_s        records_per_s / 8,000: the headroom over an 8 kHz mouse
//   posts_per_record    minions reached per record (3; 2 for the members)
//   allocs_per_record   heap allocations per record on the delivering thread
#include "delivery/delivery.h"
#include "delivery/delivery_worker.h"
#include "delivery/send_queue.h"
#include "support/allocation_counter.h"
#include "support/bench_scene.h"
#include "support/fast_desktop.h"
#include "team/team_windows.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

constexpr double fastestMouseEventsPerSecond = 8000;

// allocations and posts: counted over the timed loop.
void reportDelivery(benchmark::State& state, std::uint64_t allocations, std::uint64_t posts) {
    const auto records = static_cast<double>(state.iterations());
    state.counters["records_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_8000_per_s"] = benchmark::Counter(1 / fastestMouseEventsPerSecond,
                                                        benchmark::Counter::kIsIterationInvariantRate);
    state.counters["posts_per_record"] = static_cast<double>(posts) / records;
    state.counters["allocs_per_record"] = static_cast<double>(allocations) / records;
    state.SetComplexityN(state.range(0));
}

std::uint64_t movePoint(std::uint64_t i) { return (100 + i % 500) | ((200 + i % 300) << 16); }

// One mouse move, as the worker delivers it: to every game window but the one
// in front, at once.
void BM_DeliverMouseMove(benchmark::State& state) {
    makeDesktop(static_cast<std::size_t>(state.range(0)));
    storeDefaultSettings();
    deliverMessage(WM_MOUSEMOVE, 0, 0, true, false);
    const std::uint64_t allocationsBefore = allocationsOnThisThread();
    const std::uint64_t postsBefore = fast_desktop::postCount();
    std::uint64_t i = 0;
    for (auto _ : state) deliverMessage(WM_MOUSEMOVE, 0, movePoint(i++), true, false);
    reportDelivery(state, allocationsOnThisThread() - allocationsBefore, fast_desktop::postCount() - postsBefore);
}
BENCHMARK(BM_DeliverMouseMove)
    ->Name("delivery/DeliverMouseMove")
    ->ArgName("windows")
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Complexity(benchmark::oN);

// The same move for two members named by a key map (the team: the main as
// member 1, the three minions as 2 to 4): the enumeration is the same, and
// the recipients come from the team's published windows by number.
void BM_DeliverMouseMoveToMembers(benchmark::State& state) {
    const BenchScene scene = makeDesktop(static_cast<std::size_t>(state.range(0)));
    storeDefaultSettings();
    publishTeamOrder({scene.mainWindow, scene.minions[0], scene.minions[1], scene.minions[2]});
    const Recipients members{.skipForeground = true, .members = 0b1010};
    deliverMessage(WM_MOUSEMOVE, 0, 0, members, false);
    const std::uint64_t allocationsBefore = allocationsOnThisThread();
    const std::uint64_t postsBefore = fast_desktop::postCount();
    std::uint64_t i = 0;
    for (auto _ : state) deliverMessage(WM_MOUSEMOVE, 0, movePoint(i++), members, false);
    reportDelivery(state, allocationsOnThisThread() - allocationsBefore, fast_desktop::postCount() - postsBefore);
    publishTeamOrder({});
}
BENCHMARK(BM_DeliverMouseMoveToMembers)
    ->Name("delivery/DeliverMouseMoveToMembers")
    ->ArgName("windows")
    ->Arg(100)
    ->Arg(1000);

// The same record taken the whole way on one thread: queued as the mouse hook
// queues it, taken from the queue and carried out as the worker does.
void BM_QueuedMouseMove(benchmark::State& state) {
    makeDesktop(static_cast<std::size_t>(state.range(0)));
    storeDefaultSettings();
    growSendQueue(64);
    const std::uint64_t allocationsBefore = allocationsOnThisThread();
    const std::uint64_t postsBefore = fast_desktop::postCount();
    std::uint64_t i = 0;
    for (auto _ : state) {
        pushSendRequest({WM_MOUSEMOVE, 0, movePoint(i++), 1, 0});
        deliverQueuedRequests();
    }
    reportDelivery(state, allocationsOnThisThread() - allocationsBefore, fast_desktop::postCount() - postsBefore);
}
BENCHMARK(BM_QueuedMouseMove)->Name("delivery/QueuedMouseMove")->ArgName("windows")->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
