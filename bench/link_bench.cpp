// The link's own cost over loopback: from a record handed to the leading PC's
// endpoint (sendToPairedPcs, as the delivery worker calls it) to the first
// post on a game window of the receiving PC, both endpoints in this process
// with CURVE on, over 127.0.0.1. The receiving side delivers to the fast
// desktop's game windows (the main and three minions: a PC that receives has
// no main of its own, so all four get the record).
//
// --link_samples=N sets the number of records (2000), one at a time, each
// after the one before was posted and a pause of 200 us.
//
// Counters (microseconds): p50_us, p99_us, max_us of sent -> first post;
// checked_p50_us, checked_p99_us of sent -> the receiver's link thread having
// checked the record (seen by polling its counter, so a little late).
//
// link/BareZeroMq is the yardstick under it: ZeroMQ alone, the same CURVE
// DEALER to ROUTER over 127.0.0.1 at the same pace, a thread asleep in
// zmq_poll stamping each message as it reads it. What the link adds is the
// difference.
//
// The measuring thread yields while it waits, as nothing on a player's PC
// spins: on two cores a spinning waiter keeps one core from the threads it
// measures, and the scheduler's slices then show up as a p99 of milliseconds.
#include "link/link_endpoint.h"
#include "platform/window_messages.h"
#include "support/bench_scene.h"
#include "support/event_timing.h"
#include "support/fast_desktop.h"

#include <benchmark/benchmark.h>
#include <zmq.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

std::size_t linkSamples = 2000;

std::int64_t nowNs() { return BenchClock::now().time_since_epoch().count(); }

// The first post of each record: the receiver posts a record to every game
// window before it takes the next one.
std::atomic<std::int64_t> firstPostNs{0};
std::atomic<std::uint64_t> postsSeen{0};

void stampPost(WindowId, std::uint32_t, std::uint64_t, std::uint64_t) {
    std::int64_t expected = 0;
    firstPostNs.compare_exchange_strong(expected, nowNs());
    postsSeen.fetch_add(1);
}

double quantileUs(std::vector<std::int64_t> values, double q) {
    if (values.empty()) return 0;
    const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return static_cast<double>(values[index]) / 1000.0;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = BenchClock::now() + limit;
    while (!condition())
        if (BenchClock::now() > deadline) return false;
        else std::this_thread::yield();
    return true;
}

void BM_LinkLoopback(benchmark::State& state) {
    makeDesktop(100);
    storeDefaultSettings();
    const LinkKeyPair leaderKeys = *makeLinkKeyPair();
    const LinkKeyPair receiverKeys = *makeLinkKeyPair();
    LinkEndpoint* receiver = startLink({.keys = receiverKeys,
                                        .listenAddress = "127.0.0.1",
                                        .listenPort = 0,
                                        .pairedPcs = {{"127.0.0.1", 9, *parsePublicKeyText(leaderKeys.publicKeyText)}}});
    LinkEndpoint* leader =
        receiver ? startLink({.keys = leaderKeys,
                              .listenAddress = "127.0.0.1",
                              .listenPort = 0,
                              .pairedPcs = {{"127.0.0.1", linkStatus(*receiver).listenPort,
                                             *parsePublicKeyText(receiverKeys.publicKeyText)}}})
                 : nullptr;
    if (!leader || !waitFor([&] { return linkStatus(*leader).pairedPcConnected == std::vector<bool>{true}; },
                            std::chrono::seconds(5))) {
        state.SkipWithError("the endpoints did not connect over 127.0.0.1");
        stopLink(leader);
        stopLink(receiver);
        return;
    }
    fast_desktop::setPostObserver(stampPost);
    std::vector<std::int64_t> latencies;
    latencies.reserve(static_cast<std::size_t>(state.max_iterations));
    std::vector<std::int64_t> checkedLatencies;
    checkedLatencies.reserve(static_cast<std::size_t>(state.max_iterations));
    bool down = true;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        firstPostNs = 0;
        const std::uint64_t postsBefore = postsSeen;
        // Presses and releases in turn, so nothing stays held; delivered at once.
        const LinkRecord record{.message = down ? WM_KEYDOWN : WM_KEYUP, .wParam = 0x31, .delayMs = 0};
        down = !down;
        const std::int64_t sent = nowNs();
        sendToPairedPcs(*leader, record);
        const std::uint64_t receivedBefore = linkStatus(*receiver).recordsReceived;
        std::int64_t checked = 0;
        if (!waitFor(
                [&] {
                    if (!checked && linkStatus(*receiver).recordsReceived > receivedBefore) checked = nowNs();
                    return firstPostNs.load() != 0 && postsSeen.load() > postsBefore;
                },
                std::chrono::seconds(5))) {
            state.SkipWithError("the record was not posted within 5 s");
            break;
        }
        const std::int64_t latency = firstPostNs.load() - sent;
        latencies.push_back(latency);
        checkedLatencies.push_back((checked ? checked : firstPostNs.load()) - sent);
        state.SetIterationTime(static_cast<double>(latency) * 1e-9);
    }
    fast_desktop::setPostObserver(nullptr);
    state.counters["p50_us"] = quantileUs(latencies, 0.5);
    state.counters["p99_us"] = quantileUs(latencies, 0.99);
    state.counters["max_us"] = quantileUs(latencies, 1.0);
    state.counters["checked_p50_us"] = quantileUs(checkedLatencies, 0.5);
    state.counters["checked_p99_us"] = quantileUs(checkedLatencies, 0.99);
    state.counters["malformed"] = static_cast<double>(linkStatus(*receiver).malformedDropped);
    stopLink(leader);
    stopLink(receiver);
}

void setCurveKeys(void* socket, const LinkKeyPair& own, const LinkKeyPair* server) {
    const int on = 1;
    if (!server) {
        zmq_setsockopt(socket, ZMQ_CURVE_SERVER, &on, sizeof on);
    } else {
        const CurveKey serverKey = *parsePublicKeyText(server->publicKeyText);
        const CurveKey ownPublic = *parsePublicKeyText(own.publicKeyText);
        zmq_setsockopt(socket, ZMQ_CURVE_SERVERKEY, serverKey.data(), serverKey.size());
        zmq_setsockopt(socket, ZMQ_CURVE_PUBLICKEY, ownPublic.data(), ownPublic.size());
    }
    zmq_setsockopt(socket, ZMQ_CURVE_SECRETKEY, own.secretKey.data(), own.secretKey.size());
}

void BM_BareZeroMq(benchmark::State& state) {
    const LinkKeyPair senderKeys = *makeLinkKeyPair();
    const LinkKeyPair receiverKeys = *makeLinkKeyPair();
    // A context each, as two PCs have: an I/O thread on either side.
    void* receiverContext = zmq_ctx_new();
    void* senderContext = zmq_ctx_new();
    void* pull = zmq_socket(receiverContext, ZMQ_ROUTER);
    void* push = zmq_socket(senderContext, ZMQ_DEALER);
    setCurveKeys(pull, receiverKeys, nullptr);
    setCurveKeys(push, senderKeys, &receiverKeys);
    zmq_bind(pull, "tcp://127.0.0.1:*");
    char bound[256] = {};
    std::size_t boundSize = sizeof bound;
    zmq_getsockopt(pull, ZMQ_LAST_ENDPOINT, bound, &boundSize);
    zmq_connect(push, bound);
    std::atomic<bool> stopping{false};
    std::atomic<std::int64_t> readNs{0};
    std::thread reader([&] {
        while (!stopping) {
            zmq_pollitem_t item{pull, 0, ZMQ_POLLIN, 0};
            if (zmq_poll(&item, 1, 50) <= 0) continue;
            // The connection's id, then the record.
            std::uint8_t id[256];
            LinkRecordBytes bytes{};
            if (zmq_recv(pull, id, sizeof id, ZMQ_DONTWAIT) >= 0 && zmq_recv(pull, bytes.data(), bytes.size(), 0) >= 0)
                readNs = nowNs();
        }
    });
    const LinkRecordBytes bytes = encodeLinkRecord({.message = WM_KEYDOWN, .wParam = 0x31});
    std::vector<std::int64_t> latencies;
    latencies.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        readNs = 0;
        const std::int64_t sent = nowNs();
        // Blocks until the connection is up, so the first sample waits for
        // the handshake; it is left out below.
        zmq_send(push, bytes.data(), bytes.size(), 0);
        if (!waitFor([&] { return readNs.load() != 0; }, std::chrono::seconds(5))) {
            state.SkipWithError("the message was not read within 5 s");
            break;
        }
        latencies.push_back(readNs.load() - sent);
        state.SetIterationTime(static_cast<double>(latencies.back()) * 1e-9);
    }
    if (!latencies.empty()) latencies.erase(latencies.begin());
    state.counters["p50_us"] = quantileUs(latencies, 0.5);
    state.counters["p99_us"] = quantileUs(latencies, 0.99);
    state.counters["max_us"] = quantileUs(latencies, 1.0);
    stopping = true;
    reader.join();
    for (void* socket : {push, pull}) {
        const int zero = 0;
        zmq_setsockopt(socket, ZMQ_LINGER, &zero, sizeof zero);
        zmq_close(socket);
    }
    zmq_ctx_term(senderContext);
    zmq_ctx_term(receiverContext);
}

bool takeFlag(const char* argument, const char* prefix, const char*& value) {
    const std::size_t length = std::char_traits<char>::length(prefix);
    if (std::char_traits<char>::compare(argument, prefix, length) != 0) return false;
    value = argument + length;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (!takeFlag(argv[i], "--link_samples=", value)) continue;
        linkSamples = std::max(1ul, std::stoul(value));
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        --i;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("link/Loopback", BM_LinkLoopback)
        ->Iterations(static_cast<benchmark::IterationCount>(linkSamples))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("link/BareZeroMq", BM_BareZeroMq)
        ->Iterations(static_cast<benchmark::IterationCount>(linkSamples))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
