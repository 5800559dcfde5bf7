// The link as the program starts and ends it, on the simulated desktop with a
// private settings store: nothing runs (and nothing is written) until a PC is
// paired; once paired, a key typed at this PC's main reaches the other PC's
// game windows through the hook, the worker and the link.
#include "link/paired_link.h"
#include "app/startup.h"

#include "link/link_endpoint.h"
#include "link/link_settings.h"
#include "platform/window_messages.h"
#include "support/test_support.h"
#include "ui_test_support.h"

#include "broadcast/running_broadcast.h"
#include "keys/key_parser.h"
#include "settings/broadcast_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <zmq.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

bool eventually(const std::function<bool()>& condition, int milliseconds = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<std::string> postsTo(const std::string& window) {
    std::vector<std::string> found;
    for (const std::string& line : sim::posts())
        if (line.rfind("post " + window + " ", 0) == 0) found.push_back(line);
    return found;
}

// The message boxes shown, without time stamps.
std::vector<std::string> messageBoxes() {
    std::vector<std::string> found;
    for (const std::string& line : sim::trace()) {
        const auto at = line.find(" messagebox ");
        if (at != std::string::npos) found.push_back(line.substr(at + 1));
    }
    return found;
}

class LinkStartup : public ::testing::Test {
protected:
    TemporarySettingsStore store;
    void SetUp() override {
        ASSERT_TRUE(store.isValid());
        store.clear();
        resetSharedState();
    }
    void TearDown() override {
        stopPairedLink();
        removeHooks();
        stopLink(otherPc);
    }
    // This PC pairs with the other one and starts its link as the program
    // does; the other PC knows this PC's public key.
    void startPairedWithOtherPc(std::function<void(bool)> otherPcPaused = {}) {
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        ownKeys = *loadOrMakeLinkKeys(settings);
        otherKeys = *makeLinkKeyPair();
        otherPc = startLink({.keys = otherKeys,
                             .listenAddress = "127.0.0.1",
                             .listenPort = 0,
                             .pairedPcs = {{"127.0.0.1", 9, *parsePublicKeyText(ownKeys.publicKeyText)}},
                             .onPauseState = std::move(otherPcPaused)});
        ASSERT_NE(otherPc, nullptr);
        savePairedPcs(settings, {{"127.0.0.1", linkStatus(*otherPc).listenPort,
                                  *parsePublicKeyText(otherKeys.publicKeyText)}});
        settings.setValue(QStringLiteral("link/listenAddress"), QStringLiteral("127.0.0.1"));
        saveListenPort(settings, ownPort);
        settings.sync();

        startBroadcasting();
        startPairedLink();
        ASSERT_NE(pairedLink(), nullptr);
        EXPECT_EQ(linkStatus(*pairedLink()).listenPort, ownPort);
        ASSERT_TRUE(eventually([] { return linkStatus(*pairedLink()).pairedPcConnected == std::vector<bool>{true}; }));
    }
    // Below the ports the system hands out for connections (Linux from
    // 32768, Windows from 49152): no other test's connection can hold it.
    static constexpr std::uint16_t ownPort = 27211;
    LinkKeyPair ownKeys, otherKeys;
    LinkEndpoint* otherPc = nullptr;
};

TEST_F(LinkStartup, NothingPairedStartsNothingAndWritesNothing) {
    startBroadcasting();
    startPairedLink();
    EXPECT_EQ(pairedLink(), nullptr);
    EXPECT_EQ(QSettings(QStringLiteral("HerdCaller"), QString()).allKeys(), QStringList{});
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{});
}

TEST_F(LinkStartup, APairedPcGetsTheKeysTypedAtThisPcsMain) {
    FeatureSwitches switches;
    switches.blackListMode = true;  // an empty black list lets everything through
    storeSwitchesAndOptions(switches, {});
    sim::addWindow(0x10, "GxWindowClass", sim::defaultMonitor);
    sim::addWindow(0x20, "GxWindowClass", sim::defaultMonitor);
    sim::setForeground(0x10);

    ASSERT_NO_FATAL_FAILURE(startPairedWithOtherPc());

    sim::clearTrace();
    sim::fireKeyboardHook(platform::WM_KEYDOWN, {0x41});
    sim::fireKeyboardHook(platform::WM_KEYUP, {0x41});
    ASSERT_TRUE(eventually([&] { return linkStatus(*otherPc).recordsReceived == 2 && postsTo("0x10").size() == 2; }));
    // Only the other PC posts to this PC's main (the simulated desktop is
    // shared here): the key went down and up there, once each, in order.
    const std::vector<std::string> main = postsTo("0x10");
    ASSERT_EQ(main.size(), 2u);
    EXPECT_NE(main[0].find("WM_KEYDOWN w=0x41"), std::string::npos) << main[0];
    EXPECT_NE(main[1].find("WM_KEYUP w=0x41"), std::string::npos) << main[1];
    EXPECT_EQ(linkStatus(*pairedLink()).recordsSent, 2u);
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{});
}

// The pause key here pauses the other PC; the other PC's pause reaches this
// PC's hooks on the GUI thread, and pauses no more than that: it is not sent
// back.
TEST_F(LinkStartup, PausingOnEitherPcPausesBoth) {
    std::atomic<int> otherPcPaused{-1};
    FeatureSwitches switches;
    switches.blackListMode = true;  // an empty black list lets everything through
    storeSwitchesAndOptions(switches, {});
    storePauseKey(parseKeyList("ENTER").keys.at(0));
    sim::addWindow(0x10, "GxWindowClass", sim::defaultMonitor);
    sim::addWindow(0x20, "GxWindowClass", sim::defaultMonitor);
    sim::setForeground(0x10);
    ASSERT_NO_FATAL_FAILURE(startPairedWithOtherPc([&](bool paused) { otherPcPaused = paused ? 1 : 0; }));

    sim::fireKeyboardHook(platform::WM_KEYDOWN, {platform::VK_RETURN});
    EXPECT_TRUE(isBroadcastPaused());
    ASSERT_TRUE(eventually([&] { return otherPcPaused == 1; }));

    // The other PC's player resumes: a pause record from its key.
    int argc = 1;
    char name[] = "link_startup_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    void* context = zmq_ctx_new();
    void* socket = zmq_socket(context, ZMQ_DEALER);
    const CurveKey otherPublic = *parsePublicKeyText(otherKeys.publicKeyText);
    const CurveKey ownPublic = *parsePublicKeyText(ownKeys.publicKeyText);
    zmq_setsockopt(socket, ZMQ_CURVE_SERVERKEY, ownPublic.data(), 32);
    zmq_setsockopt(socket, ZMQ_CURVE_PUBLICKEY, otherPublic.data(), 32);
    zmq_setsockopt(socket, ZMQ_CURVE_SECRETKEY, otherKeys.secretKey.data(), 32);
    ASSERT_EQ(zmq_connect(socket, ("tcp://127.0.0.1:" + std::to_string(ownPort)).c_str()), 0);
    const LinkRecordBytes resume = encodeLinkPauseRecord(false);
    ASSERT_EQ(zmq_send(socket, resume.data(), resume.size(), 0), static_cast<int>(resume.size()));
    const bool resumed = eventually([] {
        QCoreApplication::processEvents();
        return !isBroadcastPaused();
    });
    const std::uint64_t sentBack = linkStatus(*pairedLink()).pauseStatesSent;
    int zero = 0;
    zmq_setsockopt(socket, ZMQ_LINGER, &zero, sizeof zero);
    zmq_close(socket);
    zmq_ctx_term(context);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(linkStatus(*pairedLink()).pauseStatesReceived, 1u);
    // Only the key's toggle went out, not the state that came in.
    EXPECT_EQ(sentBack, 1u);

    // Broadcasting runs here again: the next key reaches the other PC.
    sim::fireKeyboardHook(platform::WM_KEYDOWN, {0x41});
    ASSERT_TRUE(eventually([&] { return linkStatus(*otherPc).recordsReceived == 1; }));
}

TEST_F(LinkStartup, APortInUseIsKeptForTheWindowAndNothingHoldsUpTheStart) {
    const LinkKeyPair otherKeys = *makeLinkKeyPair();
    otherPc = startLink({.keys = *makeLinkKeyPair(),
                         .listenAddress = "127.0.0.1",
                         .listenPort = 0,
                         .pairedPcs = {{"127.0.0.1", 9, *parsePublicKeyText(otherKeys.publicKeyText)}}});
    ASSERT_NE(otherPc, nullptr);
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    savePairedPcs(settings, {{"127.0.0.1", 9, *parsePublicKeyText(otherKeys.publicKeyText)}});
    settings.setValue(QStringLiteral("link/listenAddress"), QStringLiteral("127.0.0.1"));
    saveListenPort(settings, linkStatus(*otherPc).listenPort);
    settings.sync();

    startPairedLink();
    EXPECT_EQ(pairedLink(), nullptr);
    // No box waits for the player; the reason, with the system's words, is
    // kept for the "Several PCs" window.
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{});
    const std::string bind =
        "cannot listen on tcp://127.0.0.1:" + std::to_string(linkStatus(*otherPc).listenPort) + ": ";
    EXPECT_EQ(pairedLinkStartError().substr(0, bind.size()), bind);
#ifdef _WIN32
    // Windows words it its own way (a port held exclusively reads as no permission).
    EXPECT_GT(pairedLinkStartError().size(), bind.size());
#else
    EXPECT_EQ(pairedLinkStartError(), bind + "Address already in use");
#endif
    // The next start that succeeds forgets it.
    stopLink(otherPc);
    otherPc = nullptr;
    startPairedLink();
    EXPECT_NE(pairedLink(), nullptr);
    EXPECT_EQ(pairedLinkStartError(), "");
}

}  // namespace
