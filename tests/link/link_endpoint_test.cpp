// Two Herdcallers' link endpoints in one process over 127.0.0.1, against the
// simulated desktop: the leader's records reach every game window of the
// other "PC"; strangers and broken messages reach nothing.
#include "link/link_endpoint.h"
#include "link/link_forwarding.h"
#include "link/record_budget.h"

#include "broadcast/pause_announcement.h"

#include "delivery/delivery_worker.h"
#include "settings/broadcast_settings.h"
#include "platform/window_messages.h"
#include "support/desktop_fixture.h"
#include "support/world.h"

#include <gtest/gtest.h>
#include <zmq.h>

#ifndef _WIN32
// The silent strangers' test alone: another process holds their ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <ctime>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

CurveKey publicOf(const LinkKeyPair& pair) { return *parsePublicKeyText(pair.publicKeyText); }

// "post 0x10 WM_KEYDOWN w=0x41 l=0x0" for each game window, in handle order.
std::vector<std::string> postsToEveryGameWindow(const std::string& rest) {
    return {"post 0x10 " + rest, "post 0x20 " + rest, "post 0x30 " + rest};
}

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class LinkEndpoints : public ::testing::Test {
protected:
    void SetUp() override {
        resetWorld();
        desk::addStandardDesktop();
        leaderKeys = *makeLinkKeyPair();
        receiverKeys = *makeLinkKeyPair();
        strangerKeys = *makeLinkKeyPair();
        // The receiver listens first, on a free port; the leader is told it.
        // (Its own way back to the leader is not needed here: port 9 on
        // loopback refuses, and ZeroMQ keeps retrying quietly.)
        receiver = startLink({.keys = receiverKeys,
                              .listenAddress = "127.0.0.1",
                              .listenPort = 0,
                              .pairedPcs = {{"127.0.0.1", 9, publicOf(leaderKeys)}},
                              .recordsPerSecond = recordsPerSecond(),
                              .onPauseState = [this](bool paused) {
                                  std::lock_guard lock(pauseStatesMutex);
                                  pauseStates.push_back(paused);
                              }});
        ASSERT_NE(receiver, nullptr);
        receiverPort = linkStatus(*receiver).listenPort;
        leader = startLink({.keys = leaderKeys,
                            .listenAddress = "127.0.0.1",
                            .listenPort = 0,
                            .pairedPcs = {{"127.0.0.1", receiverPort, publicOf(receiverKeys)}}});
        ASSERT_NE(leader, nullptr);
        ASSERT_TRUE(waitUntil([&] { return linkStatus(*leader).pairedPcConnected == std::vector<bool>{true}; }));
        sim::clearTrace();
    }
    // The paired PC's allowance; a burst of thousands needs more.
    virtual double recordsPerSecond() const { return linkRecordsPerSecond; }
    void TearDown() override {
        forwardQueuedRecordsTo(nullptr);
        stopLink(leader);
        stopLink(receiver);
        for (void* socket : rawSockets) zmq_close(socket);
        if (rawContext) zmq_ctx_term(rawContext);
    }

    // A bare ZeroMQ client towards the receiver, set up as a test asks.
    void* rawClient(const std::function<void(void*)>& configure) {
        if (!rawContext) rawContext = zmq_ctx_new();
        void* socket = zmq_socket(rawContext, ZMQ_DEALER);
        int zero = 0;
        zmq_setsockopt(socket, ZMQ_LINGER, &zero, sizeof zero);
        configure(socket);
        const std::string to = "tcp://127.0.0.1:" + std::to_string(receiverPort);
        EXPECT_EQ(zmq_connect(socket, to.c_str()), 0);
        rawSockets.push_back(socket);
        return socket;
    }
    static void useCurve(void* socket, const LinkKeyPair& own, const CurveKey& serverKey) {
        const CurveKey ownPublic = publicOf(own);
        zmq_setsockopt(socket, ZMQ_CURVE_SERVERKEY, serverKey.data(), 32);
        zmq_setsockopt(socket, ZMQ_CURVE_PUBLICKEY, ownPublic.data(), 32);
        zmq_setsockopt(socket, ZMQ_CURVE_SECRETKEY, own.secretKey.data(), 32);
    }
    void* pairedRawClient() {
        return rawClient([&](void* s) { useCurve(s, leaderKeys, publicOf(receiverKeys)); });
    }

    LinkKeyPair leaderKeys, receiverKeys, strangerKeys;
    LinkEndpoint* leader = nullptr;
    LinkEndpoint* receiver = nullptr;
    std::uint16_t receiverPort = 0;
    void* rawContext = nullptr;
    std::vector<void*> rawSockets;
    // What the receiver was told, on its link thread. (Its hand-over from the
    // test thread runs through ZeroMQ, which the thread sanitizer cannot
    // follow, so the mutex is what orders it for the sanitizer.)
    std::mutex pauseStatesMutex;
    std::vector<bool> pauseStates;
    std::vector<bool> pauseStatesSoFar() {
        std::lock_guard lock(pauseStatesMutex);
        return pauseStates;
    }
};

const LinkRecordBytes keyDownA = encodeLinkRecord({.message = WM_KEYDOWN, .wParam = 0x41, .delayMs = -1});

TEST_F(LinkEndpoints, NothingListensUntilAPcIsPaired) {
    EXPECT_EQ(startLink({.keys = leaderKeys, .listenAddress = "127.0.0.1", .listenPort = 0}), nullptr);
}

// The worker's records, taken as it takes them, reach every game window of
// the other PC once each, in order; the delayed F12 waits there too.
TEST_F(LinkEndpoints, QueuedRecordsReachEveryGameWindowOfThePairedPcInOrder) {
    forwardQueuedRecordsTo(leader);
    const std::vector<SendRequest> records = {
        toMinions(WM_KEYDOWN, 0x41, 0, timing::paced),   toMinions(WM_KEYUP, 0x41, 0xC0000000, timing::paced),
        toMinions(WM_KEYDOWN, 0x42, 0, timing::paced),   toMinions(WM_KEYUP, 0x42, 0xC0000000, timing::paced),
        toMinions(WM_KEYDOWN, VK_F12, 0, timing::after(500)), toMinions(WM_KEYUP, VK_F12, 0, timing::atOnce),
    };
    for (const SendRequest& r : records) forwardTakenRecord(r);
    const std::vector<std::string> expected = concat({
        postsToEveryGameWindow("WM_KEYDOWN w=0x41 l=0x0"),
        postsToEveryGameWindow("WM_KEYUP w=0x41 l=0xC0000000"),
        postsToEveryGameWindow("WM_KEYDOWN w=0x42 l=0x0"),
        postsToEveryGameWindow("WM_KEYUP w=0x42 l=0xC0000000"),
        postsToEveryGameWindow("WM_KEYDOWN w=0x7B l=0x0"),
        postsToEveryGameWindow("WM_KEYUP w=0x7B l=0x0"),
    });
    ASSERT_TRUE(waitUntil([&] { return sim::posts().size() >= expected.size(); })) << sim::traceText();
    EXPECT_EQ(sim::posts(), expected);
    // The F12 press waited its 500 ms on the receiving side.
    const std::string trace = sim::traceText();
    EXPECT_NE(trace.find("sleep 500"), std::string::npos) << trace;
    EXPECT_EQ(linkStatus(*leader).recordsSent, records.size());
    EXPECT_EQ(linkStatus(*receiver).recordsReceived, records.size());
}

// The same through the worker's own step: the observer sees what it takes.
TEST_F(LinkEndpoints, TheWorkerHandsEachTakenRecordToTheLink) {
    forwardQueuedRecordsTo(leader);
    pushSendRequest(toMinions(WM_KEYDOWN, 0x43, 0, timing::atOnce));
    pushSendRequest(toEveryGameWindow(WM_KEYDOWN, 0x44, 0, timing::atOnce));  // the main's own: not sent
    deliverQueuedRequests();
    ASSERT_TRUE(waitUntil([&] { return linkStatus(*receiver).recordsReceived == 1; }));
    ASSERT_TRUE(waitUntil([&] { return sim::posts().size() == 2 + 3 + 3; })) << sim::traceText();
    // The other PC's posts run on its own thread, beside the local worker's,
    // so only the posts of each key are compared, in sorted order.
    std::vector<std::string> keyC, keyD;
    for (const std::string& post : sim::posts()) {
        if (post.find("w=0x43") != std::string::npos) keyC.push_back(post);
        if (post.find("w=0x44") != std::string::npos) keyD.push_back(post);
    }
    std::sort(keyC.begin(), keyC.end());
    std::sort(keyD.begin(), keyD.end());
    // C: both local minions, and every game window of the other PC.
    const std::string c = " WM_KEYDOWN w=0x43 l=0x0";
    EXPECT_EQ(keyC, (std::vector<std::string>{"post 0x10" + c, "post 0x20" + c, "post 0x20" + c, "post 0x30" + c,
                                              "post 0x30" + c}));
    // D went to every local game window and never crossed the link.
    EXPECT_EQ(keyD, postsToEveryGameWindow("WM_KEYDOWN w=0x44 l=0x0"));
}

// The worker may be sending when the program stops the link: stopping waits
// for that send and frees the endpoint only afterwards (under the sanitizer
// builds a send into a freed endpoint is reported).
TEST_F(LinkEndpoints, StoppingTheLinkWaitsForASendUnderWay) {
    forwardQueuedRecordsTo(leader);
    std::atomic<bool> stopped{false};
    std::atomic<int> sent{0};
    std::thread worker([&] {
        while (!stopped) {
            forwardTakenRecord(toMinions(WM_KEYDOWN, 0x45, 0, timing::atOnce));
            ++sent;
        }
    });
    ASSERT_TRUE(waitUntil([&] { return sent.load() > 100; }));
    forwardQueuedRecordsTo(nullptr);
    stopLink(leader);
    leader = nullptr;
    stopped = true;
    worker.join();
    EXPECT_GT(sent.load(), 100);
}

// The player's pause toggles reach the paired PC as states, in order.
TEST_F(LinkEndpoints, PauseTogglesReachThePairedPc) {
    const auto received = [&] { return linkStatus(*receiver).pauseStatesReceived; };
    announcePauseToggle(true);
    ASSERT_TRUE(waitUntil([&] { return received() == 1; }));
    announcePauseToggle(false);
    ASSERT_TRUE(waitUntil([&] { return received() == 2; }));
    EXPECT_EQ(pauseStatesSoFar(), (std::vector<bool>{true, false}));
    // Toggles quicker than the link's look fold into the last state; the
    // paired PC ends where the player ended.
    announcePauseToggle(true);
    announcePauseToggle(false);
    announcePauseToggle(true);
    const auto sent = [&] { return linkStatus(*leader).pauseStatesSent; };
    ASSERT_TRUE(waitUntil([&] { return received() >= 3 && sent() == received(); }));
    // A few of the link's looks later nothing more is under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(waitUntil([&] { return sent() == received(); }));
    const std::uint64_t arrived = received();
    stopLink(receiver);
    receiver = nullptr;
    EXPECT_EQ(pauseStatesSoFar().size(), arrived);
    EXPECT_TRUE(pauseStatesSoFar().back());
    EXPECT_EQ(linkStatus(*leader).recordsSent, 0u);
}

// A windowed click's point: half way across and a quarter down the main
// window lands half way across and a quarter down each window there.
TEST_F(LinkEndpoints, MousePointsAreMappedOntoEachRemoteWindow) {
    forwardQueuedRecordsTo(leader);
    ProgramOptions options;
    options.windowedClicks = true;
    storeProgramOptions(options);
    forwardTakenRecord(toMinions(WM_LBUTTONDOWN, MK_LBUTTON, (150u << 16) | 400u, timing::atOnce));
    ASSERT_TRUE(waitUntil([&] { return sim::posts().size() == 3; })) << sim::traceText();
    std::vector<std::string> expected;
    for (const WindowId window : {desk::mainWindow, desk::minionA, desk::minionB}) {
        Rect rect;
        windowRect(window, rect);
        Point point{(rect.right - rect.left) / 2, (rect.bottom - rect.top) / 4};
        clientToScreen(window, point);
        char line[96];
        std::snprintf(line, sizeof line, "post 0x%llX WM_LBUTTONDOWN w=0x1 l=0x%X", static_cast<unsigned long long>(window),
                      static_cast<unsigned>((point.y << 16) | point.x));
        expected.push_back(line);
    }
    EXPECT_EQ(sim::posts(), expected);
}

// Each kind of stranger is refused at the handshake: nothing it sends is
// read, let alone delivered.
TEST_F(LinkEndpoints, StrangersAreRefusedBeforeAnyRecordIsRead) {
    struct Stranger {
        const char* what;
        std::function<void(void*)> configure;
    };
    const std::vector<Stranger> strangers = {
        {"an unpaired key", [&](void* s) { useCurve(s, strangerKeys, publicOf(receiverKeys)); }},
        {"no CURVE at all", [](void*) {}},
        {"a wrong server key", [&](void* s) { useCurve(s, leaderKeys, publicOf(strangerKeys)); }},
    };
    std::uint64_t refusedBefore = 0;
    for (const Stranger& stranger : strangers) {
        void* socket = rawClient(stranger.configure);
        for (int i = 0; i < 5; ++i) zmq_send(socket, keyDownA.data(), keyDownA.size(), ZMQ_DONTWAIT);
        EXPECT_TRUE(waitUntil([&] { return linkStatus(*receiver).refusedConnections > refusedBefore; }))
            << stranger.what;
        refusedBefore = linkStatus(*receiver).refusedConnections;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(linkStatus(*receiver).recordsReceived, 0u);
    EXPECT_EQ(linkStatus(*receiver).malformedDropped, 0u);
    EXPECT_EQ(sim::posts(), std::vector<std::string>{});
}

// A paired PC's broken messages are dropped and counted; the good one after
// them still gets through, so the channel itself was open all along.
TEST_F(LinkEndpoints, MalformedMessagesFromAPairedPcDoNothing) {
    void* socket = pairedRawClient();
    LinkRecordBytes badVersion = keyDownA;
    badVersion[0] = 2;
    LinkRecordBytes badMessage = keyDownA;
    badMessage[2] = 0x02;  // WM_CHAR
    std::vector<std::uint8_t> longer(keyDownA.begin(), keyDownA.end());
    longer.push_back(0);
    zmq_send(socket, keyDownA.data(), 10, 0);  // truncated
    zmq_send(socket, longer.data(), longer.size(), 0);
    zmq_send(socket, badVersion.data(), badVersion.size(), 0);
    zmq_send(socket, badMessage.data(), badMessage.size(), 0);
    zmq_send(socket, "", 0, 0);
    zmq_send(socket, keyDownA.data(), keyDownA.size(), ZMQ_SNDMORE);  // a second part makes it malformed
    zmq_send(socket, keyDownA.data(), keyDownA.size(), 0);
    const LinkRecordBytes pause = encodeLinkPauseRecord(true);
    LinkRecordBytes badPause = pause;
    badPause[2] = 2;  // neither paused nor running
    zmq_send(socket, badPause.data(), badPause.size(), 0);
    zmq_send(socket, pause.data(), pause.size(), ZMQ_SNDMORE);
    zmq_send(socket, pause.data(), pause.size(), 0);
    const LinkRecordBytes keyUpA = encodeLinkRecord({.message = WM_KEYUP, .wParam = 0x41});
    zmq_send(socket, keyUpA.data(), keyUpA.size(), 0);
    ASSERT_TRUE(waitUntil([&] { return sim::posts().size() == 3; })) << sim::traceText();
    EXPECT_EQ(sim::posts(), postsToEveryGameWindow("WM_KEYUP w=0x41 l=0x0"));
    EXPECT_EQ(linkStatus(*receiver).malformedDropped, 8u);
    EXPECT_EQ(linkStatus(*receiver).recordsReceived, 1u);
    EXPECT_EQ(linkStatus(*receiver).pauseStatesReceived, 0u);
}

// The leader goes away with a key and a button down: both are released on
// every game window here, and what it released itself is not released again.
TEST_F(LinkEndpoints, ADroppedLinkReleasesWhatArrivedDown) {
    void* socket = pairedRawClient();
    const std::vector<LinkRecord> records = {
        {.message = WM_KEYDOWN, .wParam = 0x41},
        {.message = WM_KEYDOWN, .wParam = 0x42},
        {.message = WM_KEYUP, .wParam = 0x42},
        {.message = WM_LBUTTONDOWN, .wParam = MK_LBUTTON, .relativeX = 0, .relativeY = 0},
    };
    for (const LinkRecord& r : records) {
        const LinkRecordBytes bytes = encodeLinkRecord(r);
        zmq_send(socket, bytes.data(), bytes.size(), 0);
    }
    ASSERT_TRUE(waitUntil([&] { return sim::posts().size() == 12; })) << sim::traceText();
    sim::clearTrace();
    zmq_close(socket);
    rawSockets.clear();
    ASSERT_TRUE(waitUntil([&] { return sim::posts().size() == 6; })) << sim::traceText();
    const std::vector<std::string> posts = sim::posts();
    const std::vector<std::string> keyRelease(posts.begin(), posts.begin() + 3);
    EXPECT_EQ(keyRelease, postsToEveryGameWindow("WM_KEYUP w=0x41 l=0x80000000"));
    for (std::size_t i = 3; i < 6; ++i) EXPECT_NE(posts[i].find("WM_LBUTTONUP w=0x0"), std::string::npos) << posts[i];
    EXPECT_EQ(linkStatus(*receiver).releasesAfterDrop, 2u);
}

}  // namespace

// What a window was last told about a key: "WM_KEYDOWN", "WM_KEYUP" or "".
std::string lastKeyMessageTo(const std::string& window, std::uint32_t key) {
    char wParam[16];
    std::snprintf(wParam, sizeof wParam, " w=0x%X ", key);
    std::string last;
    for (const std::string& post : sim::posts()) {
        if (post.rfind("post " + window + " ", 0) != 0 || post.find(wParam) == std::string::npos) continue;
        if (post.find("WM_KEYDOWN") != std::string::npos) last = "WM_KEYDOWN";
        if (post.find("WM_KEYUP") != std::string::npos) last = "WM_KEYUP";
    }
    return last;
}

// A paired PC sends a burst of moves, presses a key and closes at once:
// records of that connection still unread at the drop are read after it.
// Whatever of them is carried out, the key ends released on every window,
// and the next connection of the same PC starts with nothing held (its own
// key is the only one released at its drop).
class LinkEndpointsWithoutRateLimit : public LinkEndpoints {
protected:
    double recordsPerSecond() const override { return 1e9; }
};

TEST_F(LinkEndpointsWithoutRateLimit, AKeyPressedAfterABurstIsReleasedWhenTheSenderCloses) {
    const LinkRecordBytes move = encodeLinkRecord({.message = WM_MOUSEMOVE, .relativeX = 100, .relativeY = 100});
    std::uint64_t releasesBefore = 0;
    std::uint32_t key = 0x41;
    for (const int moves : {100, 5000, 1}) {
        void* socket = rawClient([&](void* s) {
            useCurve(s, leaderKeys, publicOf(receiverKeys));
            // Everything sent leaves before the connection closes, however
            // slowly the other end reads.
            int linger = -1;
            zmq_setsockopt(s, ZMQ_LINGER, &linger, sizeof linger);
        });
        for (int i = 0; i < moves; ++i) ASSERT_EQ(zmq_send(socket, move.data(), move.size(), 0), 24);
        const LinkRecordBytes press = encodeLinkRecord({.message = WM_KEYDOWN, .wParam = key});
        ASSERT_EQ(zmq_send(socket, press.data(), press.size(), 0), 24);
        zmq_close(socket);
        rawSockets.clear();
        // Every move is posted first: minutes under the thread sanitizer on a
        // busy machine (15,000 posts, each recorded on the trace).
        ASSERT_TRUE(waitUntil([&] { return linkStatus(*receiver).releasesAfterDrop > releasesBefore; },
                              std::chrono::seconds(240)))
            << moves << " moves";
        // Any late record of the dropped connection has had time to come in.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(linkStatus(*receiver).releasesAfterDrop, releasesBefore + 1) << moves << " moves";
        releasesBefore = linkStatus(*receiver).releasesAfterDrop;
        for (const char* window : {"0x10", "0x20", "0x30"}) {
            const std::string last = lastKeyMessageTo(window, key);
            EXPECT_EQ(last, "WM_KEYUP") << moves << " moves, window " << window;
        }
        ++key;
    }
}

// The link stops (a PC added or removed, the program ends) with a key held
// and records waiting their delay: the stop does not wait for them, they are
// never carried out, and the held key is released.
TEST_F(LinkEndpoints, StoppingAbandonsDelayedRecordsAndReleasesAtOnce) {
    void* socket = pairedRawClient();
    const LinkRecordBytes press = encodeLinkRecord({.message = WM_KEYDOWN, .wParam = 0x41});
    zmq_send(socket, press.data(), press.size(), 0);
    const LinkRecordBytes delayed = encodeLinkRecord({.message = WM_KEYDOWN, .wParam = VK_F12, .delayMs = linkDelayLimitMs});
    for (int i = 0; i < 3; ++i) zmq_send(socket, delayed.data(), delayed.size(), 0);
    ASSERT_TRUE(waitUntil([&] { return linkStatus(*receiver).recordsReceived == 4; }));
    ASSERT_TRUE(waitUntil([&] { return sim::traceText().find("sleep 1000") != std::string::npos; }));
    const auto start = std::chrono::steady_clock::now();
    stopLink(receiver);
    const auto took = std::chrono::steady_clock::now() - start;
    receiver = nullptr;
    // A bound for correctness, far above the link's poll interval and far
    // below the three delays.
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    // F12 never went down; its release, made from what arrived, does no harm.
    EXPECT_EQ(sim::posts(), concat({postsToEveryGameWindow("WM_KEYDOWN w=0x41 l=0x0"),
                                    postsToEveryGameWindow("WM_KEYUP w=0x41 l=0x80000000"),
                                    postsToEveryGameWindow("WM_KEYUP w=0x7B l=0x80000000")}));
}

// With the Alt-Tab imitation a paced key pauses half a second or more before
// each window: a stop during those pauses does not wait for them. The key
// that had reached no window yet is never posted, and its release goes out
// at once.
TEST_F(LinkEndpoints, StoppingCutsTheAltTabPausesOfAKeyShort) {
    ProgramOptions options;
    options.imitateAltTab = true;
    storeProgramOptions(options);
    void* socket = pairedRawClient();
    const LinkRecordBytes press = encodeLinkRecord({.message = WM_KEYDOWN, .wParam = 0x41, .delayMs = -1});
    zmq_send(socket, press.data(), press.size(), 0);
    ASSERT_TRUE(waitUntil([&] { return sim::traceText().find("sleep ") != std::string::npos; }));
    const auto start = std::chrono::steady_clock::now();
    stopLink(receiver);
    const auto took = std::chrono::steady_clock::now() - start;
    receiver = nullptr;
    // Three windows' pauses would take 1.5 s at the least.
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    EXPECT_EQ(sim::posts(), postsToEveryGameWindow("WM_KEYUP w=0x41 l=0x80000000"));
}

#ifndef _WIN32
// Plain TCP connections that never speak, opened by another process (with
// its own descriptor table), as a stranger on the network would: the
// endpoint closes each when its handshake time runs out, a paired PC
// starting meanwhile links within 5 s, and the endpoint does not spin. The
// test process raises its soft descriptor limit to 4,096 for the endpoint's
// ends of the connections (the other process raises its own). Native only:
// the strangers come from a forked process.
TEST_F(LinkEndpoints, SilentConnectionsAreClosedAndDoNotKeepAPairedPcOut) {
    constexpr int silent = 1100;
    constexpr int firstBatch = 100;
    // This process holds the endpoint's end of each connection: room for
    // them above the usual 1,024.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit before = limit;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 4096) GTEST_SKIP() << "descriptor limit below 4096";
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    forwardQueuedRecordsTo(nullptr);
    stopLink(leader);
    leader = nullptr;

    static int sockets[silent];
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(receiverPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls from here: the parent has other threads.
        rlimit own{4096, limit.rlim_max};
        setrlimit(RLIMIT_NOFILE, &own);
        for (int& s : sockets) {
            s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
        // Counts the connections the endpoint closes, until the listening
        // queue's first batch (100) is or 20 s have passed: each is closed 3 s
        // after it was taken. The queue turns the rest away at first and they
        // come back on the connection retries, seconds apart, so how many more
        // close by a given time depends on how busy the machine is (246 in 20 s
        // under the thread sanitizer on a loaded machine). ZeroMQ's own limit
        // would close none before 30 s.
        int closed = 0;
        char buffer[256];
        timespec now{}, end{};
        clock_gettime(CLOCK_MONOTONIC, &end);
        end.tv_sec += 20;
        while (closed < firstBatch) {
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (now.tv_sec > end.tv_sec || (now.tv_sec == end.tv_sec && now.tv_nsec >= end.tv_nsec)) break;
            usleep(10000);
            for (int& s : sockets) {
                if (s < 0) continue;
                const ssize_t got = read(s, buffer, sizeof buffer);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN)) {
                    close(s);
                    s = -1;
                    ++closed;
                }
            }
        }
        if (write(report[1], &closed, sizeof closed) != sizeof closed) _exit(1);
        _exit(0);
    }
    close(report[1]);
    // The strangers connect first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    rusage usageBefore{};
    getrusage(RUSAGE_SELF, &usageBefore);
    const auto start = std::chrono::steady_clock::now();
    leader = startLink({.keys = leaderKeys,
                        .listenAddress = "127.0.0.1",
                        .listenPort = 0,
                        .pairedPcs = {{"127.0.0.1", receiverPort, publicOf(receiverKeys)}}});
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(waitUntil([&] { return linkStatus(*leader).pairedPcConnected == std::vector<bool>{true}; },
                          std::chrono::seconds(5)));
    int closed = -1;
    EXPECT_EQ(read(report[0], &closed, sizeof closed), static_cast<ssize_t>(sizeof closed));
    const auto took = std::chrono::steady_clock::now() - start;
    rusage usageAfter{};
    getrusage(RUSAGE_SELF, &usageAfter);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    setrlimit(RLIMIT_NOFILE, &before);
    // Without a handshake limit of its own ZeroMQ waits 30 s: none would be.
    EXPECT_GE(closed, firstBatch);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    const double cpu = seconds(usageAfter.ru_utime) + seconds(usageAfter.ru_stime) - seconds(usageBefore.ru_utime) -
                       seconds(usageBefore.ru_stime);
    const double wall = std::chrono::duration<double>(took).count();
    // A bound against spinning, far above what the handshakes cost.
    EXPECT_LT(cpu, wall / 2) << cpu << " s of processor time in " << wall << " s";
}
#endif

// A paired PC that sends far more than a keyboard and a mouse can is held to
// its allowance; the release at the end of the flood still gets through.
TEST_F(LinkEndpoints, AFloodFromAPairedPcIsHeldToItsRateButReleasesPass) {
    void* socket = rawClient([&](void* s) {
        useCurve(s, leaderKeys, publicOf(receiverKeys));
        int unlimited = 0;
        zmq_setsockopt(s, ZMQ_SNDHWM, &unlimited, sizeof unlimited);
    });
    const LinkRecordBytes press = encodeLinkRecord({.message = WM_KEYDOWN, .wParam = 0x41});
    const LinkRecordBytes release = encodeLinkRecord({.message = WM_KEYUP, .wParam = 0x41});
    constexpr int flood = 30000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < flood; ++i) ASSERT_EQ(zmq_send(socket, press.data(), press.size(), 0), 24);
    ASSERT_EQ(zmq_send(socket, release.data(), release.size(), 0), 24);
    const auto counted = [&] {
        const LinkStatus status = linkStatus(*receiver);
        return status.recordsReceived + status.rateLimited + status.overflowDropped;
    };
    ASSERT_TRUE(waitUntil([&] { return counted() >= flood + 1; }, std::chrono::seconds(60)));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const LinkStatus status = linkStatus(*receiver);
    EXPECT_GT(status.rateLimited, 0u);
    EXPECT_LE(status.recordsReceived, linkRecordBurst + linkRecordsPerSecond * seconds + 1);
    ASSERT_TRUE(waitUntil([&] { return lastKeyMessageTo("0x30", 0x41) == "WM_KEYUP"; }, std::chrono::seconds(60)));
    for (const char* window : {"0x10", "0x20", "0x30"}) EXPECT_EQ(lastKeyMessageTo(window, 0x41), "WM_KEYUP") << window;
}

// The other PC stops reading (hung, or its network stalls): once the send
// queue is full the records that cannot go are counted, and a release that
// cannot go ends the connection, so that PC lets go of everything this one
// held there rather than keep a key down.
TEST_F(LinkEndpoints, AReleaseThatCannotBeSentEndsTheConnection) {
    // A stand-in for the other PC that takes the connection and never reads.
    if (!rawContext) rawContext = zmq_ctx_new();
    void* stalled = zmq_socket(rawContext, ZMQ_ROUTER);
    rawSockets.push_back(stalled);
    int one = 1, zero = 0;
    zmq_setsockopt(stalled, ZMQ_CURVE_SERVER, &one, sizeof one);
    zmq_setsockopt(stalled, ZMQ_CURVE_SECRETKEY, receiverKeys.secretKey.data(), 32);
    zmq_setsockopt(stalled, ZMQ_RCVHWM, &one, sizeof one);
    zmq_setsockopt(stalled, ZMQ_LINGER, &zero, sizeof zero);
    ASSERT_EQ(zmq_socket_monitor(stalled, "inproc://stalled-events", ZMQ_EVENT_ACCEPTED), 0);
    void* events = zmq_socket(rawContext, ZMQ_PAIR);
    rawSockets.push_back(events);
    ASSERT_EQ(zmq_connect(events, "inproc://stalled-events"), 0);
    ASSERT_EQ(zmq_bind(stalled, "tcp://127.0.0.1:*"), 0);
    char bound[64] = {};
    std::size_t boundSize = sizeof bound;
    zmq_getsockopt(stalled, ZMQ_LAST_ENDPOINT, bound, &boundSize);
    const std::string boundText(bound);
    const auto port = static_cast<std::uint16_t>(std::stoi(boundText.substr(boundText.rfind(':') + 1)));

    LinkEndpoint* sender = startLink({.keys = leaderKeys,
                                      .listenAddress = "127.0.0.1",
                                      .listenPort = 0,
                                      .pairedPcs = {{"127.0.0.1", port, publicOf(receiverKeys)}}});
    ASSERT_NE(sender, nullptr);
    ASSERT_TRUE(waitUntil([&] { return linkStatus(*sender).pairedPcConnected == std::vector<bool>{true}; }));
    // Each accepted connection is one event of two frames.
    const auto acceptedConnections = [&](int waitMs) {
        int accepted = 0;
        zmq_pollitem_t item{events, 0, ZMQ_POLLIN, 0};
        while (zmq_poll(&item, 1, waitMs) == 1) {
            char frame[256];
            while (zmq_recv(events, frame, sizeof frame, 0) >= 0) {
                int more = 0;
                std::size_t size = sizeof more;
                zmq_getsockopt(events, ZMQ_RCVMORE, &more, &size);
                if (!more) break;
            }
            ++accepted;
        }
        return accepted;
    };
    EXPECT_EQ(acceptedConnections(100), 1);
    const LinkRecord press{.message = WM_KEYDOWN, .wParam = 0x41};
    // The queue and the socket buffers fill up.
    for (int i = 0; i < 5'000'000 && linkStatus(*sender).sendFailures == 0; ++i) sendToPairedPcs(*sender, press);
    const LinkStatus full = linkStatus(*sender);
    EXPECT_GT(full.sendFailures, 0u);
    EXPECT_EQ(full.pairedPcStates, std::vector<PairedPcState>{PairedPcState::connected});
    // Still the one connection: the presses that could not go were only counted.
    EXPECT_EQ(acceptedConnections(200), 0);
    // A release right behind a failed press; ZeroMQ may have made room for
    // one more meanwhile, then the queue is filled again first.
    std::uint64_t failures = full.sendFailures;
    bool releaseFailed = false;
    for (int attempt = 0; attempt < 100 && !releaseFailed; ++attempt) {
        while (linkStatus(*sender).sendFailures == failures) sendToPairedPcs(*sender, press);
        failures = linkStatus(*sender).sendFailures;
        sendToPairedPcs(*sender, {.message = WM_KEYUP, .wParam = 0x41});
        releaseFailed = linkStatus(*sender).sendFailures > failures;
    }
    ASSERT_TRUE(releaseFailed);
    // The connection ended and the link connected anew.
    EXPECT_EQ(acceptedConnections(3000), 1) << "the connection stood";
    stopLink(sender);
}

// What the window shows: a stranger's key and address, newest first and
// counted; a PC bound to an address it does not come from is refused without
// being offered as a stranger; a PC that never answers says so.
TEST_F(LinkEndpoints, TheStatusNamesRefusedStrangersAndEachPairedPcsState) {
    const LinkKeyPair otherStranger = *makeLinkKeyPair();
    for (const LinkKeyPair* keys : std::vector<const LinkKeyPair*>{&strangerKeys, &otherStranger, &strangerKeys}) {
        const std::uint64_t refusedBefore = linkStatus(*receiver).refusedConnections;
        rawClient([&](void* s) { useCurve(s, *keys, publicOf(receiverKeys)); });
        ASSERT_TRUE(waitUntil([&] { return linkStatus(*receiver).refusedConnections > refusedBefore; }));
        zmq_close(rawSockets.back());
        rawSockets.pop_back();
    }
    const std::vector<RefusedPeer> refused = linkStatus(*receiver).refusedPeers;
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].publicKey, strangerKeys.publicKeyText);
    EXPECT_EQ(refused[0].address, "127.0.0.1");
    EXPECT_GE(refused[0].attempts, 2u);
    EXPECT_EQ(refused[1].publicKey, otherStranger.publicKeyText);

    // The leader's key, bound to another address: refused, and not a stranger.
    LinkEndpoint* bound = startLink({.keys = receiverKeys,
                                     .listenAddress = "127.0.0.1",
                                     .listenPort = 0,
                                     .pairedPcs = {{"127.0.0.2", 9, publicOf(leaderKeys), true}}});
    ASSERT_NE(bound, nullptr);
    const std::uint16_t boundPort = linkStatus(*bound).listenPort;
    LinkEndpoint* boundLeader = startLink({.keys = leaderKeys,
                                           .listenAddress = "127.0.0.1",
                                           .listenPort = 0,
                                           .pairedPcs = {{"127.0.0.1", boundPort, publicOf(receiverKeys)}}});
    ASSERT_NE(boundLeader, nullptr);
    EXPECT_TRUE(waitUntil([&] { return linkStatus(*bound).refusedConnections > 0; }));
    EXPECT_EQ(linkStatus(*boundLeader).pairedPcStates, std::vector<PairedPcState>{PairedPcState::connecting});
    EXPECT_TRUE(linkStatus(*bound).refusedPeers.empty());
    // Port 9 on loopback never answers.
    EXPECT_TRUE(waitUntil([&] { return linkStatus(*bound).pairedPcStates == std::vector<PairedPcState>{PairedPcState::noAnswer}; },
                          std::chrono::seconds(7)));
    stopLink(boundLeader);
    stopLink(bound);
    EXPECT_EQ(linkStatus(*leader).pairedPcStates, std::vector<PairedPcState>{PairedPcState::connected});
}
