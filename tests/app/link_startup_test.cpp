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

#include <QSettings>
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

    // This PC's pair is made by the program; the other PC knows its public key.
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    const LinkKeyPair ownKeys = *loadOrMakeLinkKeys(settings);
    const LinkKeyPair otherKeys = *makeLinkKeyPair();
    otherPc = startLink({.keys = otherKeys,
                         .listenAddress = "127.0.0.1",
                         .listenPort = 0,
                         .pairedPcs = {{"127.0.0.1", 9, *parsePublicKeyText(ownKeys.publicKeyText)}}});
    ASSERT_NE(otherPc, nullptr);
    savePairedPcs(settings, {{"127.0.0.1", linkStatus(*otherPc).listenPort,
                              *parsePublicKeyText(otherKeys.publicKeyText)}});
    settings.setValue(QStringLiteral("link/listenAddress"), QStringLiteral("127.0.0.1"));
    saveListenPort(settings, 47211);
    settings.sync();

    startBroadcasting();
    startPairedLink();
    ASSERT_NE(pairedLink(), nullptr);
    EXPECT_EQ(linkStatus(*pairedLink()).listenPort, 47211);
    ASSERT_TRUE(eventually([] { return linkStatus(*pairedLink()).pairedPcConnected == std::vector<bool>{true}; }));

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

TEST_F(LinkStartup, APortInUseIsToldAndTheProgramRunsOn) {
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
    const std::vector<std::string> boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("messagebox \"Several PCs\" \"Herdcaller cannot reach the paired PCs (cannot listen on tcp://127.0.0.1:"),
              std::string::npos)
        << boxes[0];
}

}  // namespace
