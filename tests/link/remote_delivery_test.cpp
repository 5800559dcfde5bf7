// Records from the leading PC, carried out on this PC's game windows: back to
// back they share one look at the desktop, as the local worker's records do;
// a delay, the Alt-Tab pauses, 10 ms of age or a wait for the record make the
// delivery look again.
#include "link/remote_delivery.h"

#include "delivery/failed_posts.h"

#include "platform/window_messages.h"
#include "settings/broadcast_settings.h"
#include "support/desktop_fixture.h"
#include "support/test_support.h"
#include "team/team_windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::vector<std::string> postsOf(std::uint32_t key, std::vector<std::string> windows) {
    std::vector<std::string> posts;
    char wParam[8];
    std::snprintf(wParam, sizeof wParam, "0x%X", key);
    for (const std::string& window : windows) posts.push_back("post " + window + " WM_KEYDOWN w=" + wParam + " l=0x0");
    return posts;
}

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class RemoteDelivery : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        desk::addStandardDesktop();
    }
};

TEST_F(RemoteDelivery, BackToBackRecordsShareOneLookAtTheDesktop) {
    const auto key = [](std::uint32_t code, std::int32_t delayMs) {
        return LinkRecord{.message = WM_KEYDOWN, .wParam = code, .delayMs = delayMs};
    };
    const std::vector<std::string> standard = {"0x10", "0x20", "0x30"};
    const std::vector<std::string> withNew = {"0x10", "0x20", "0x30", "0x50"};
    WorkerView view;
    deliverRemoteRecord(key(0x41, 0), view);
    sim::addWindow(0x50, "GxWindowClass", {});
    sim::advance(workerViewMaxAgeMs - 1);
    deliverRemoteRecord(key(0x42, 0), view);  // the same look
    sim::advance(1);
    deliverRemoteRecord(key(0x43, 0), view);  // 10 ms old: seen
    sim::removeWindow(0x50);
    deliverRemoteRecord(key(0x44, 5), view);  // after its delay: gone
    ProgramOptions options;
    options.imitateAltTab = true;
    storeProgramOptions(options);
    sim::addWindow(0x50, "GxWindowClass", {});
    deliverRemoteRecord(key(0x45, -1), view);
    deliverRemoteRecord(key(0x46, 0), view);  // after the Alt-Tab pauses: seen
    sim::removeWindow(0x50);
    view.current = false;  // the delivery thread waited for this one
    deliverRemoteRecord(key(0x47, 0), view);
    EXPECT_EQ(sim::posts(), concat({postsOf(0x41, standard), postsOf(0x42, standard), postsOf(0x43, withNew),
                                    postsOf(0x44, standard), postsOf(0x45, standard), postsOf(0x46, withNew),
                                    postsOf(0x47, standard)}));

    // A paced mouse record pauses before each window too.
    sim::clearTrace();
    sim::addWindow(0x50, "GxWindowClass", {});
    deliverRemoteRecord({.message = WM_MOUSEMOVE, .relativeX = 100, .relativeY = 100, .delayMs = -1}, view);
    deliverRemoteRecord(key(0x48, 0), view);
    std::vector<std::string> moves, keys;
    for (const std::string& post : sim::posts()) (post.find("WM_MOUSEMOVE") != std::string::npos ? moves : keys).push_back(post);
    EXPECT_EQ(moves.size(), standard.size());
    EXPECT_EQ(keys, postsOf(0x48, withNew));
}

// A version-2 record reaches only this PC's members it names (by this PC's
// team, in member order, the one in front included: none here is the
// player's main); a version-1 record every game window as always. The
// Alt-Tab pauses and the mapped mouse points go only round the recipients.
TEST_F(RemoteDelivery, ARecordForMembersReachesOnlyThem) {
    publishTeamOrder({desk::minionB, desk::mainWindow, desk::minionA});
    ProgramOptions options;
    options.imitateAltTab = true;
    storeProgramOptions(options);
    sim::scriptRand({0, 32767});
    WorkerView view;
    deliverRemoteRecord({.message = WM_KEYDOWN, .wParam = 0x41, .members = 0x2}, view);
    deliverRemoteRecord({.message = WM_KEYDOWN, .wParam = 0x42, .members = 0x3}, view);
    deliverRemoteRecord({.message = WM_KEYDOWN, .wParam = 0x43, .delayMs = -1, .members = 0x5}, view);
    deliverRemoteRecord({.message = WM_MOUSEMOVE, .relativeX = 32768, .relativeY = 16384, .members = 0x1}, view);
    deliverRemoteRecord({.message = WM_KEYDOWN, .wParam = 0x44, .members = 0x8}, view);  // no member 4
    deliverRemoteRecord({.message = WM_KEYDOWN, .wParam = 0x45}, view);
    // 0x30 is 640 x 480 at (0, 0): half way across and a quarter down.
    EXPECT_EQ(sim::traceText(),
              "t=0 post 0x10 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=0 post 0x30 WM_KEYDOWN w=0x42 l=0x0\n"
              "t=0 post 0x10 WM_KEYDOWN w=0x42 l=0x0\n"
              "t=0 sleep 500\n"
              "t=500 post 0x30 WM_KEYDOWN w=0x43 l=0x0\n"
              "t=500 sleep 767\n"
              "t=1267 post 0x20 WM_KEYDOWN w=0x43 l=0x0\n"
              "t=1267 post 0x30 WM_MOUSEMOVE w=0x0 l=0x780140\n"
              "t=1267 post 0x30 WM_KEYDOWN w=0x45 l=0x0\n"
              "t=1267 post 0x10 WM_KEYDOWN w=0x45 l=0x0\n"
              "t=1267 post 0x20 WM_KEYDOWN w=0x45 l=0x0\n");
    EXPECT_EQ(failedPostCount(), 0u);
}

}  // namespace
