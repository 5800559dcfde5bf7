// Queue-to-post latency with the real DeliveryWorker thread and the real
// clock: how long a record waits between the hook queuing it and the minions'
// posts, first for single records reaching an idle worker, then for a mouse
// that moves 8,000 times a second for half a second.
//
// --idle_samples=N sets the number of idle-worker records (2000).
// --samples_dir=DIR writes every record's two latencies (to the first and to
// the last minion's post, in nanoseconds, one record a line) to
// DIR/idle_worker_<windows>_windows.txt and DIR/mouse_8khz_<windows>_windows.txt,
// which tools/plot-latency draws.
//
// Counters (microseconds):
//   first_p50_us, first_p99_us   queued -> first minion's post
//   last_p50_us, last_p99_us     queued -> last (third) minion's post
//   max_us                       the slowest record, queued -> last post
// and for the mouse, whose moves merge while they wait:
//   max_waiting                  most records waiting in the queue at once
//   records                      records delivered for the 4,000 moves
// "Time" is the mean of queued -> last post.
#include "delivery/delivery_worker.h"
#include "delivery/send_queue.h"
#include "broadcast/mouse_hook.h"
#include "broadcast/running_broadcast.h"
#include "support/bench_scene.h"
#include "support/event_timing.h"
#include "support/fast_desktop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

using namespace platform;

namespace {

constexpr std::size_t minionCount = 3;

std::string samplesDir;

std::int64_t nowNs() { return BenchClock::now().time_since_epoch().count(); }
static_assert(std::is_same_v<BenchClock::duration, std::chrono::nanoseconds>);

// The worker's posts, stamped on the worker thread as they happen. The n-th
// record's posts are posts 3n, 3n+1 and 3n+2: the worker serves records in
// order and each reaches the three minions.
struct PostLog {
    std::vector<std::int64_t> firstPost;
    std::vector<std::int64_t> lastPost;
    std::atomic<std::uint64_t> posts{0};
    std::atomic<std::uint64_t> recordsDelivered{0};

    void prepare(std::size_t records) {
        firstPost.assign(records, 0);
        lastPost.assign(records, 0);
        posts.store(0);
        recordsDelivered.store(0);
    }
};

PostLog postLog;

void stampPost(WindowId, std::uint32_t, std::uint64_t, std::uint64_t) {
    const std::int64_t now = nowNs();
    const std::uint64_t n = postLog.posts.fetch_add(1, std::memory_order_relaxed);
    const std::size_t record = n / minionCount;
    if (record >= postLog.firstPost.size()) return;
    if (n % minionCount == 0) postLog.firstPost[record] = now;
    if (n % minionCount == minionCount - 1) {
        postLog.lastPost[record] = now;
        postLog.recordsDelivered.store(record + 1, std::memory_order_release);
    }
}

bool waitForDelivered(std::uint64_t records, std::chrono::milliseconds limit) {
    const auto deadline = BenchClock::now() + limit;
    while (postLog.recordsDelivered.load(std::memory_order_acquire) < records)
        if (BenchClock::now() > deadline) return false;
    return true;
}

double quantileUs(std::vector<std::int64_t> values, double q) {
    if (values.empty()) return 0;
    const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return static_cast<double>(values[index]) / 1000.0;
}

// sampleFile: the name of the samples file under --samples_dir.
void reportLatencies(benchmark::State& state, const std::string& sampleFile, const std::vector<std::int64_t>& queued,
                     std::size_t records) {
    std::vector<std::int64_t> first;
    std::vector<std::int64_t> last;
    for (std::size_t i = 0; i < records; ++i) {
        first.push_back(postLog.firstPost[i] - queued[i]);
        last.push_back(postLog.lastPost[i] - queued[i]);
    }
    state.counters["first_p50_us"] = quantileUs(first, 0.5);
    state.counters["first_p99_us"] = quantileUs(first, 0.99);
    state.counters["last_p50_us"] = quantileUs(last, 0.5);
    state.counters["last_p99_us"] = quantileUs(last, 0.99);
    state.counters["max_us"] = quantileUs(last, 1.0);
    if (samplesDir.empty()) return;
    std::ofstream out(samplesDir + "/" + sampleFile + ".txt");
    out << "# queued->first_post_ns queued->last_post_ns\n";
    for (std::size_t i = 0; i < records; ++i) out << first[i] << ' ' << last[i] << '\n';
}

// Each sample pauses for the worker to go idle, so the count is fixed rather
// than grown until a minimum time is reached (--idle_samples=N).
std::size_t idleSamples = 2000;

// One key record at a time, each reaching a worker that has gone back to
// waiting on the queue (a pause of a few hundred microseconds in between).
void BM_IdleWorker(benchmark::State& state) {
    makeDesktop(static_cast<std::size_t>(state.range(0)));
    storeDefaultSettings();
    const auto records = static_cast<std::size_t>(state.max_iterations);
    postLog.prepare(records);
    fast_desktop::setPostObserver(stampPost);
    std::vector<std::int64_t> queued(records);

    std::size_t record = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        queued[record] = nowNs();
        pushSendRequest({WM_KEYDOWN, 0x31, 0, 1, 0});
        if (!waitForDelivered(record + 1, std::chrono::seconds(5))) {
            state.SkipWithError("the worker did not deliver within 5 s");
            break;
        }
        state.SetIterationTime(static_cast<double>(postLog.lastPost[record] - queued[record]) * 1e-9);
        ++record;
    }
    fast_desktop::setPostObserver(nullptr);
    reportLatencies(state, "idle_worker_" + std::to_string(state.range(0)) + "_windows", queued, record);
}

// The hook thread is idle between events, as the GUI thread waiting for its
// next message is: it sleeps through most of the gap and spins only for the
// last stretch, which a sleep alone could overshoot.
void waitUntil(BenchClock::time_point due) {
    constexpr auto spinSpan = std::chrono::microseconds(70);
    if (BenchClock::now() < due - spinSpan) std::this_thread::sleep_until(due - spinSpan);
    while (BenchClock::now() < due) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

// The moves' posts, stamped on the worker thread. Moves that wait back to
// back in the queue merge into the latest, so not every move gets a record of
// its own: each move's x is its number, and a move counts as delivered when
// the minions get its position or a later one.
struct MovePostLog {
    std::vector<std::int64_t> firstPost;  // 0: this move's own position was never posted
    std::vector<std::int64_t> lastPost;
    std::vector<int> postsOfMove;
    std::atomic<std::int64_t> lastMoveDelivered{-1};
    std::atomic<std::uint64_t> records{0};

    void prepare(std::size_t moves) {
        firstPost.assign(moves, 0);
        lastPost.assign(moves, 0);
        postsOfMove.assign(moves, 0);
        lastMoveDelivered.store(-1);
        records.store(0);
    }
};

MovePostLog movePostLog;

void stampMovePost(WindowId, std::uint32_t, std::uint64_t, std::uint64_t lParam) {
    const std::int64_t now = nowNs();
    const std::size_t move = lParam & 0xFFFF;
    if (move >= movePostLog.firstPost.size()) return;
    const int post = movePostLog.postsOfMove[move]++;
    if (post == 0) movePostLog.firstPost[move] = now;
    if (post == static_cast<int>(minionCount) - 1) {
        movePostLog.lastPost[move] = now;
        movePostLog.records.fetch_add(1, std::memory_order_relaxed);
        movePostLog.lastMoveDelivered.store(static_cast<std::int64_t>(move), std::memory_order_release);
    }
}

// An 8 kHz mouse: a move through the real hook every 125 us for half a
// second, with the worker delivering meanwhile on the other core.
void BM_Mouse8kHz(benchmark::State& state) {
    constexpr std::size_t moves = 4000;
    constexpr auto period = std::chrono::microseconds(125);
    const BenchScene scene = makeDesktop(static_cast<std::size_t>(state.range(0)));
    storeDefaultSettings();
    beginBroadcast();  // a fresh running state: nothing held, no stamps
    fast_desktop::setForeground(scene.mainWindow);
    std::vector<std::int64_t> queued(moves);

    for (auto _ : state) {
        movePostLog.prepare(moves);
        fast_desktop::setPostObserver(stampMovePost);
        std::size_t mostWaiting = 0;
        const auto start = BenchClock::now();
        for (std::size_t i = 0; i < moves; ++i) {
            waitUntil(start + i * period);
            MouseEvent event{{static_cast<std::int32_t>(i), 300}};
            queued[i] = nowNs();
            mouseHookProc(0, WM_MOUSEMOVE, reinterpret_cast<std::intptr_t>(&event));
            mostWaiting = std::max(mostWaiting, queuedSendRequests());
        }
        const auto deadline = BenchClock::now() + std::chrono::seconds(10);
        while (movePostLog.lastMoveDelivered.load(std::memory_order_acquire) != static_cast<std::int64_t>(moves) - 1)
            if (BenchClock::now() > deadline) break;
        if (movePostLog.lastMoveDelivered.load(std::memory_order_acquire) != static_cast<std::int64_t>(moves) - 1) {
            state.SkipWithError("the last move did not reach the minions within 10 s");
            break;
        }
        // A merged move is delivered with the next move whose position was posted.
        for (std::size_t i = moves - 1; i-- > 0;)
            if (movePostLog.lastPost[i] == 0) {
                movePostLog.firstPost[i] = movePostLog.firstPost[i + 1];
                movePostLog.lastPost[i] = movePostLog.lastPost[i + 1];
            }
        std::int64_t total = 0;
        for (std::size_t i = 0; i < moves; ++i) total += movePostLog.lastPost[i] - queued[i];
        state.SetIterationTime(static_cast<double>(total) / moves * 1e-9);
        state.counters["max_waiting"] = static_cast<double>(mostWaiting);
        state.counters["records"] = static_cast<double>(movePostLog.records.load());
        fast_desktop::setPostObserver(nullptr);
    }
    postLog.firstPost = movePostLog.firstPost;
    postLog.lastPost = movePostLog.lastPost;
    reportLatencies(state, "mouse_8khz_" + std::to_string(state.range(0)) + "_windows", queued, moves);
}
bool takeFlag(const char* argument, const char* flag, const char*& value) {
    if (std::strncmp(argument, flag, std::strlen(flag)) != 0) return false;
    value = argument + std::strlen(flag);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (takeFlag(argv[i], "--samples_dir=", value))
            samplesDir = value;
        else if (takeFlag(argv[i], "--idle_samples=", value))
            idleSamples = std::max(1ul, std::stoul(value));
        else
            continue;
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        --i;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("latency/IdleWorker", BM_IdleWorker)
        ->ArgName("windows")
        ->Arg(100)
        ->Arg(1000)
        ->Iterations(static_cast<benchmark::IterationCount>(idleSamples))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("latency/Mouse8kHz", BM_Mouse8kHz)
        ->ArgName("windows")
        ->Arg(1000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    // The worker lives as long as the process, as in the program.
    std::thread(DeliveryWorker).detach();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
