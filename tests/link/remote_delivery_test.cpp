// Records from the leading PC, carried out on this PC's game windows: back to
// back they share one look at the desktop, as the local worker's records do;
// a delay, the Alt-Tab pauses, 10 ms of age or a wait for the record make the
// delivery look again.
#include "link/remote_delivery.h"

#include "platform/window_messages.h"
#include "settings/broadcast_settings.h"
#include "support/desktop_fixture.h"
#include "support/test_support.h"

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

}  // namespace
