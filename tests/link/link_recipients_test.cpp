// A leader paired with two PCs at one address (two endpoints over 127.0.0.1
// in one process, against the simulated desktop): a record for a paired PC's
// members reaches that PC alone, in version 2, and only its members there; a
// plain record reaches both; a record for the leader's own members reaches
// neither.
#include "link/link_endpoint.h"
#include "link/link_forwarding.h"

#include "keymaps/key_map_publish.h"
#include "platform/window_messages.h"
#include "support/desktop_fixture.h"
#include "support/world.h"
#include "team/team_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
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

// Key maps that name one paired PC, so a record's pc 1 means it.
void publishMapsNaming(const std::string& pc) {
    ResolvedKeyMap map;
    map.recipients.remote.push_back({pc, 0x2});
    publishKeyMaps({map});
}

class LinkRecipients : public ::testing::Test {
protected:
    void SetUp() override {
        resetWorld();
        desk::addStandardDesktop();
        // This PC's team, which the receiving side here stands for: member 1
        // is 0x20, member 2 is 0x30.
        publishTeamOrder({desk::minionA, desk::minionB});
        leaderKeys = *makeLinkKeyPair();
        for (LinkEndpoint*& receiver : receivers) {
            const LinkKeyPair keys = *makeLinkKeyPair();
            receiver = startLink({.keys = keys,
                                  .listenAddress = "127.0.0.1",
                                  .listenPort = 0,
                                  .pairedPcs = {{"127.0.0.1", 9, publicOf(leaderKeys)}}});
            ASSERT_NE(receiver, nullptr);
            paired.push_back({"127.0.0.1", linkStatus(*receiver).listenPort, publicOf(keys)});
        }
        leader = startLink({.keys = leaderKeys, .listenAddress = "127.0.0.1", .listenPort = 0, .pairedPcs = paired});
        ASSERT_NE(leader, nullptr);
        ASSERT_TRUE(waitUntil([&] { return linkStatus(*leader).pairedPcConnected == std::vector<bool>{true, true}; }));
        forwardQueuedRecordsTo(leader);
        sim::clearTrace();
    }
    void TearDown() override {
        forwardQueuedRecordsTo(nullptr);
        stopLink(leader);
        for (LinkEndpoint* receiver : receivers) stopLink(receiver);
        publishKeyMaps({});
    }
    std::vector<std::uint64_t> received() {
        return {linkStatus(*receivers[0]).recordsReceived, linkStatus(*receivers[1]).recordsReceived};
    }
    // A plain record behind everything sent before: once both PCs have it,
    // anything sent before it has arrived too (each connection keeps order).
    void sendMarkerAndWait(std::vector<std::uint64_t> before) {
        forwardTakenRecord(toMinions(WM_KEYUP, 0x5A, 0, timing::atOnce));
        ASSERT_TRUE(waitUntil([&] { return received() == std::vector<std::uint64_t>{before[0] + 1, before[1] + 1}; }))
            << received()[0] << " " << received()[1];
        ASSERT_TRUE(waitUntil([&] {
            const std::vector<std::string> posts = sim::posts();
            return std::count_if(posts.begin(), posts.end(), [](const std::string& p) {
                       return p.find("w=0x5A") != std::string::npos;
                   }) == 6;
        })) << sim::traceText();
    }

    LinkKeyPair leaderKeys;
    LinkEndpoint* leader = nullptr;
    LinkEndpoint* receivers[2] = {nullptr, nullptr};
    std::vector<PairedPc> paired;
};

// The posts of one key, sorted: the two receiving PCs post on their own
// threads, side by side.
std::vector<std::string> postsOfKey(const char* wParam) {
    std::vector<std::string> posts;
    for (const std::string& post : sim::posts())
        if (post.find(wParam) != std::string::npos) posts.push_back(post);
    std::sort(posts.begin(), posts.end());
    return posts;
}

TEST_F(LinkRecipients, ARecordForAPairedPcsMembersReachesThatPcAlone) {
    // The second PC, told apart from the first by its port.
    publishMapsNaming("127.0.0.1:" + std::to_string(paired[1].port));
    forwardTakenRecord(toMinions(WM_KEYDOWN, 0x41, 0, timing::atOnce));  // plain: both
    SendRequest forMember2 = toMinions(WM_KEYDOWN, 0x42, 0, timing::atOnce);
    forMember2.members = 0x2;
    forMember2.pc = 1;
    forwardTakenRecord(forMember2);
    SendRequest ownMembers = forMember2;  // this PC's members: no paired PC
    ownMembers.pc = 0;
    ownMembers.wParam = 0x43;
    forwardTakenRecord(ownMembers);
    SendRequest unknownPc = forMember2;  // a number the published maps do not give
    unknownPc.pc = 2;
    unknownPc.wParam = 0x44;
    forwardTakenRecord(unknownPc);
    SendRequest noMembers = forMember2;  // for a paired PC, but none of its members
    noMembers.members = 0;
    noMembers.wParam = 0x45;
    forwardTakenRecord(noMembers);
    sendMarkerAndWait({1, 2});

    EXPECT_EQ(received(), (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(linkStatus(*receivers[1]).malformedDropped, 0u);
    const std::string a = " WM_KEYDOWN w=0x41 l=0x0";
    EXPECT_EQ(postsOfKey("w=0x41"), (std::vector<std::string>{"post 0x10" + a, "post 0x10" + a, "post 0x20" + a,
                                                              "post 0x20" + a, "post 0x30" + a, "post 0x30" + a}));
    EXPECT_EQ(postsOfKey("w=0x42"), (std::vector<std::string>{"post 0x30 WM_KEYDOWN w=0x42 l=0x0"}));
    for (const char* never : {"w=0x43", "w=0x44", "w=0x45"}) EXPECT_EQ(postsOfKey(never), std::vector<std::string>{});
}

// Named by its address alone, every PC paired at that address gets it.
TEST_F(LinkRecipients, AnAddressAloneNamesEveryPcPairedThere) {
    publishMapsNaming("127.0.0.1");
    SendRequest forMember1 = toMinions(WM_KEYDOWN, 0x42, 0, timing::atOnce);
    forMember1.members = 0x1;
    forMember1.pc = 1;
    forwardTakenRecord(forMember1);
    sendMarkerAndWait({1, 1});
    EXPECT_EQ(postsOfKey("w=0x42"), (std::vector<std::string>{"post 0x20 WM_KEYDOWN w=0x42 l=0x0",
                                                              "post 0x20 WM_KEYDOWN w=0x42 l=0x0"}));
}

// The leader goes away with a key down on member 2 there and another on
// every window: each is let go of exactly where it went down.
TEST_F(LinkRecipients, ADroppedLinkReleasesOnlyWhereTheKeyWentDown) {
    publishMapsNaming("127.0.0.1:" + std::to_string(paired[1].port));
    SendRequest forMember2 = toMinions(WM_KEYDOWN, 0x42, 0, timing::atOnce);
    forMember2.members = 0x2;
    forMember2.pc = 1;
    forwardTakenRecord(forMember2);
    forwardTakenRecord(toMinions(WM_KEYDOWN, 0x41, 0, timing::atOnce));
    ASSERT_TRUE(waitUntil([&] { return sim::posts().size() == 1 + 6; })) << sim::traceText();
    sim::clearTrace();
    forwardQueuedRecordsTo(nullptr);
    stopLink(leader);
    leader = nullptr;
    ASSERT_TRUE(waitUntil([&] { return sim::posts().size() == 1 + 6; })) << sim::traceText();
    EXPECT_EQ(postsOfKey("w=0x42"), (std::vector<std::string>{"post 0x30 WM_KEYUP w=0x42 l=0x80000000"}));
    const std::string up = " WM_KEYUP w=0x41 l=0x80000000";
    EXPECT_EQ(postsOfKey("w=0x41"), (std::vector<std::string>{"post 0x10" + up, "post 0x10" + up, "post 0x20" + up,
                                                              "post 0x20" + up, "post 0x30" + up, "post 0x30" + up}));
    EXPECT_EQ(linkStatus(*receivers[0]).releasesAfterDrop, 1u);
    EXPECT_EQ(linkStatus(*receivers[1]).releasesAfterDrop, 2u);
}

TEST(PairedPcNames, AnAddressInAnyCaseOrWithItsPort) {
    const PairedPc pc{"Raid-PC.local", 47191, {}};
    struct Case {
        const char* name;
        bool names;
    };
    const Case cases[] = {
        {"Raid-PC.local", true}, {"raid-pc.LOCAL", true},  {"raid-pc.local:47191", true},
        {"raid-pc.local:47190", false}, {"raid-pc", false}, {"raid-pc.local:", false},
        {"", false},             {"Raid-PC.local ", false}, {"47191", false},
    };
    for (const Case& c : cases) EXPECT_EQ(pairedPcIsNamed(pc, c.name), c.names) << c.name;
}

}  // namespace
