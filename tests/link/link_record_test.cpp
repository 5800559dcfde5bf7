#include "link/link_record.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

const Rect mainWindow{100, 50, 900, 650};  // 800 x 600

LinkRecordBytes bytesOf(const LinkRecord& record) { return encodeLinkRecord(record); }

std::optional<LinkRecord> decode(const LinkRecordBytes& bytes) { return decodeLinkRecord(bytes.data(), bytes.size()); }

}  // namespace

// Every kind of record the rules queue comes through encoding and decoding
// unchanged.
TEST(LinkRecord, RecordsOfTheRulesSurviveTheRoundTrip) {
    const std::vector<LinkRecord> records = {
        {.message = WM_KEYDOWN, .wParam = 0x41, .keyLParam = 0x20000000, .delayMs = -1},
        {.message = WM_KEYUP, .wParam = 0x41, .keyLParam = 0x80000000, .delayMs = -1},
        {.message = WM_SYSKEYDOWN, .wParam = 0x12, .keyLParam = 0x20000000, .delayMs = 0},
        {.message = WM_SYSKEYUP, .wParam = 0xFE, .delayMs = 0},
        {.message = WM_KEYDOWN, .wParam = VK_F12, .delayMs = 500},
        {.message = WM_MOUSEMOVE, .wParam = MK_SHIFT, .relativeX = 8192, .relativeY = -4096},
        {.message = WM_LBUTTONDOWN, .wParam = MK_LBUTTON, .relativeX = 65535, .relativeY = 0, .delayMs = -1},
        {.message = WM_RBUTTONUP, .wParam = 0x81, .relativeX = -linkPointLimit, .relativeY = linkPointLimit},
        {.message = WM_MOUSEWHEEL, .wParam = 0xFF880000, .relativeX = 1, .relativeY = 2, .delayMs = -1},
        {.message = WM_XBUTTONDOWN, .wParam = 0x00020040, .delayMs = -1},
        {.message = WM_XBUTTONUP, .wParam = 0x00010000, .delayMs = linkDelayLimitMs},
        {.message = WM_MBUTTONDOWN, .wParam = MK_MBUTTON},
        {.message = WM_MBUTTONUP},
    };
    for (const LinkRecord& record : records) {
        const auto decoded = decode(bytesOf(record));
        ASSERT_TRUE(decoded.has_value()) << std::hex << record.message << " " << record.wParam;
        EXPECT_EQ(*decoded, record);
    }
}

TEST(LinkRecord, TheLayoutIsFixedLittleEndianWithItsVersionFirst) {
    const LinkRecordBytes bytes =
        bytesOf({.message = WM_KEYDOWN, .wParam = 0x41, .keyLParam = 0x20000000, .delayMs = -1});
    const LinkRecordBytes expected = {1,    1,    0x00, 0x01, 0x41, 0, 0, 0, 0, 0,    0,    0x20,
                                      0,    0,    0,    0,    0,    0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);
}

// The pause state travels in a record of its own kind; neither decoder takes
// the other's records, and a pause record with anything else set is refused.
TEST(LinkRecord, PauseRecordsCarryOnlyThePauseState) {
    for (const bool paused : {false, true}) {
        const LinkRecordBytes bytes = encodeLinkPauseRecord(paused);
        EXPECT_EQ(bytes[0], linkRecordVersion);
        EXPECT_EQ(bytes[1], linkRecordKindPause);
        EXPECT_EQ(decodeLinkPauseRecord(bytes.data(), bytes.size()), std::optional<bool>(paused));
        EXPECT_FALSE(decode(bytes).has_value());
    }
    const LinkRecordBytes input = bytesOf({.message = 1, .wParam = 0, .delayMs = 0});
    EXPECT_FALSE(decodeLinkPauseRecord(input.data(), input.size()).has_value());

    const LinkRecordBytes good = encodeLinkPauseRecord(true);
    const struct {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    } breaks[] = {{"another version", 0, 2}, {"a state of 2", 2, 2}, {"a high state byte", 3, 1},
                  {"a wParam", 4, 1},        {"a delay", 23, 1}};
    for (const auto& broken : breaks) {
        LinkRecordBytes bytes = good;
        bytes[broken.at] = broken.value;
        EXPECT_FALSE(decodeLinkPauseRecord(bytes.data(), bytes.size()).has_value()) << broken.what;
    }
    EXPECT_FALSE(decodeLinkPauseRecord(good.data(), good.size() - 1).has_value());
    EXPECT_FALSE(decodeLinkPauseRecord(nullptr, good.size()).has_value());
}

// Each way a message can be wrong, made from a good one by changing bytes.
TEST(LinkRecord, MalformedMessagesAreRefused) {
    const LinkRecordBytes good = bytesOf({.message = WM_KEYDOWN, .wParam = 0x41, .delayMs = -1});
    const LinkRecordBytes goodMouse = bytesOf({.message = WM_MOUSEMOVE, .relativeX = 10, .relativeY = 10});
    ASSERT_TRUE(decode(good).has_value());
    ASSERT_TRUE(decode(goodMouse).has_value());
    const LinkRecordBytes goodXButton = bytesOf({.message = WM_XBUTTONDOWN, .wParam = 0x00020040});
    ASSERT_TRUE(decode(goodXButton).has_value());

    struct Change {
        const char* what;
        const LinkRecordBytes* base;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Change> changes = {
        {"version 0", &good, 0, {0}},
        {"version 2", &good, 0, {2}},
        {"kind 0", &good, 1, {0}},
        {"kind 2", &good, 1, {2}},
        {"WM_CHAR", &good, 2, {0x02, 0x01}},
        {"WM_LBUTTONDBLCLK", &good, 2, {0x03, 0x02}},
        {"WM_RBUTTONDBLCLK", &goodMouse, 2, {0x06, 0x02}},
        {"message 0x20D", &good, 2, {0x0D, 0x02}},
        {"message 0", &good, 2, {0, 0}},
        {"message 0xFFFF", &good, 2, {0xFF, 0xFF}},
        {"virtual key 0", &good, 4, {0}},
        {"virtual key 0xFF", &good, 4, {0xFF}},
        {"virtual key above a byte", &good, 5, {1}},
        {"key lParam below the flags byte", &good, 8, {1}},
        {"key with a point", &good, 12, {1}},
        {"key with a y point", &good, 16, {1}},
        {"delay -2", &good, 20, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"delay past the limit", &good, 20, {0x11, 0x27, 0, 0}},
        {"delay minimum int", &good, 20, {0, 0, 0, 0x80}},
        {"delay one past the limit", &good, 20, {0xE9, 0x03, 0, 0}},
        {"ten-second delay", &good, 20, {0x10, 0x27, 0, 0}},
        {"X button word 0", &goodXButton, 6, {0, 0}},
        {"X button word 3", &goodXButton, 6, {3, 0}},
        {"X button word 0xFFFF", &goodXButton, 6, {0xFF, 0xFF}},
        {"mouse flags above a byte", &goodMouse, 5, {1}},
        {"move with mouse data", &goodMouse, 6, {1}},
        {"mouse with a key lParam", &goodMouse, 11, {0x20}},
        {"x past the limit", &goodMouse, 12, {1, 0, 8, 0}},
        {"y far negative", &goodMouse, 16, {0, 0, 0, 0x80}},
    };
    for (const Change& change : changes) {
        LinkRecordBytes bytes = *change.base;
        for (std::size_t i = 0; i < change.bytes.size(); ++i) bytes[change.offset + i] = change.bytes[i];
        EXPECT_FALSE(decode(bytes).has_value()) << change.what;
    }
}

TEST(LinkRecord, OnlyTheExactSizeIsAccepted) {
    const LinkRecordBytes good = bytesOf({.message = WM_KEYUP, .wParam = 0x41});
    std::vector<std::uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    for (std::size_t size = 0; size < linkRecordSize; ++size)
        EXPECT_FALSE(decodeLinkRecord(good.data(), size).has_value()) << size;
    EXPECT_FALSE(decodeLinkRecord(longer.data(), longer.size()).has_value());
    EXPECT_FALSE(decodeLinkRecord(nullptr, linkRecordSize).has_value());
    EXPECT_TRUE(decodeLinkRecord(good.data(), good.size()).has_value());
}

TEST(LinkRecord, QueuedRecordsBecomeLinkRecordsWithRelativePoints) {
    struct Case {
        SendRequest request;
        std::optional<LinkRecord> expected;
    };
    const std::vector<Case> cases = {
        {toMinions(WM_KEYDOWN, 0x41, 0x20000000, timing::paced),
         LinkRecord{.message = WM_KEYDOWN, .wParam = 0x41, .keyLParam = 0x20000000, .delayMs = -1}},
        {toMinions(WM_KEYDOWN, VK_F12, 0, timing::after(500)),
         LinkRecord{.message = WM_KEYDOWN, .wParam = VK_F12, .delayMs = 500}},
        // (400, 150) in an 800 x 600 window: half way across, a quarter down.
        {toMinions(WM_LBUTTONDOWN, MK_LBUTTON, (150u << 16) | 400u, timing::paced),
         LinkRecord{.message = WM_LBUTTONDOWN, .wParam = MK_LBUTTON, .relativeX = 32768, .relativeY = 16384, .delayMs = -1}},
        // (-8, 0): a negative coordinate stays negative.
        {toMinions(WM_MOUSEMOVE, 0, 0xFFF8u, timing::atOnce),
         LinkRecord{.message = WM_MOUSEMOVE, .relativeX = -655, .relativeY = 0}},
        {toMinions(WM_CHAR, 0x41, 0, timing::atOnce), std::nullopt},
        {toMinions(WM_KEYDOWN, 0x141, 0, timing::atOnce), std::nullopt},
        {toMinions(WM_KEYDOWN, 0x41, 0, -5), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(linkRecordFromRequest(c.request, mainWindow), c.expected) << describeSendRequest(c.request);
}

TEST(LinkRecord, RelativePointsMapOntoAWindowOfAnotherSize) {
    const Rect larger{0, 0, 1600, 1200};
    EXPECT_EQ(relativePointToLParam(32768, 16384, larger), (300u << 16) | 800u);
    // The local mapping's own example: (100, 50) of 800 x 600 is (200, 100) of 1600 x 1200.
    const auto record = linkRecordFromRequest(toMinions(WM_LBUTTONDOWN, 0, (50u << 16) | 100u, 0), mainWindow);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(relativePointToLParam(record->relativeX, record->relativeY, larger), (100u << 16) | 200u);
    EXPECT_EQ(relativePointToLParam(-65536, 0, larger), 0xFFFFu & static_cast<std::uint16_t>(-1600));
}

namespace {

LinkMembersRecordBytes membersBytesOf(const LinkRecord& record) { return encodeLinkMembersRecord(record); }

std::optional<LinkRecord> decode(const LinkMembersRecordBytes& bytes) {
    return decodeLinkRecord(bytes.data(), bytes.size());
}

}  // namespace

// A record for members is version 2: the same 24 bytes, then the members.
TEST(LinkRecord, VersionTwoIsTheSameRecordWithItsMembersBehind) {
    const LinkMembersRecordBytes bytes = membersBytesOf(
        {.message = WM_KEYDOWN, .wParam = 0x41, .keyLParam = 0x20000000, .delayMs = -1, .members = 0x80000006});
    const LinkMembersRecordBytes expected = {2,    1,    0x00, 0x01, 0x41, 0,    0,    0,    0,    0,
                                             0,    0x20, 0,    0,    0,    0,    0,    0,    0,    0,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x00, 0x00, 0x80};
    EXPECT_EQ(bytes, expected);
}

// Every kind of record the rules queue, for one member, some, or all 32.
TEST(LinkRecord, RecordsForMembersSurviveTheRoundTrip) {
    const std::vector<LinkRecord> records = {
        {.message = WM_KEYDOWN, .wParam = 0x41, .keyLParam = 0x20000000, .delayMs = -1, .members = 1},
        {.message = WM_KEYUP, .wParam = 0x31, .keyLParam = 0xC0000000, .delayMs = 0, .members = 0x2},
        {.message = WM_SYSKEYDOWN, .wParam = 0x12, .delayMs = linkDelayLimitMs, .members = 0x80000000},
        {.message = WM_MOUSEMOVE, .relativeX = -linkPointLimit, .relativeY = linkPointLimit, .members = 0xFFFFFFFF},
        {.message = WM_XBUTTONUP, .wParam = 0x00010000, .relativeX = 5, .members = 0x14},
    };
    for (const LinkRecord& record : records) {
        const auto decoded = decode(membersBytesOf(record));
        ASSERT_TRUE(decoded.has_value()) << std::hex << record.message << " " << record.members;
        EXPECT_EQ(*decoded, record);
    }
    // A queued record for members keeps them on its way out.
    SendRequest request = toMinions(WM_KEYDOWN, 0x41, 0, timing::paced);
    request.members = 0x5;
    request.pc = 1;
    EXPECT_EQ(linkRecordFromRequest(request, mainWindow),
              (LinkRecord{.message = WM_KEYDOWN, .wParam = 0x41, .delayMs = -1, .members = 0x5}));
}

// Version and size go together; a version-2 record names a member; its
// fields are checked as version 1's are; and neither decoder of the other
// kind takes it.
TEST(LinkRecord, MalformedVersionTwoMessagesAreRefused) {
    const LinkMembersRecordBytes good = membersBytesOf({.message = WM_KEYDOWN, .wParam = 0x41, .members = 2});
    ASSERT_TRUE(decode(good).has_value());
    struct Change {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Change> changes = {
        {"no member at all", 24, {0, 0, 0, 0}},
        {"version 1 at 28 bytes", 0, {1}},
        {"version 3", 0, {3}},
        {"the pause kind", 1, {2}},
        {"kind 0", 1, {0}},
        {"WM_CHAR", 2, {0x02, 0x01}},
        {"virtual key 0", 4, {0}},
        {"delay past the limit", 20, {0xE9, 0x03, 0, 0}},
        {"key with a point", 12, {1}},
    };
    for (const Change& change : changes) {
        LinkMembersRecordBytes bytes = good;
        for (std::size_t i = 0; i < change.bytes.size(); ++i) bytes[change.offset + i] = change.bytes[i];
        EXPECT_FALSE(decode(bytes).has_value()) << change.what;
        EXPECT_FALSE(decodeLinkPauseRecord(bytes.data(), bytes.size()).has_value()) << change.what;
    }
    // Version 2 in 24 bytes (its members cut off), or with a byte too many or few.
    for (const std::size_t size : {linkRecordSize, linkRecordMembersSize - 1})
        EXPECT_FALSE(decodeLinkRecord(good.data(), size).has_value()) << size;
    std::vector<std::uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    EXPECT_FALSE(decodeLinkRecord(longer.data(), longer.size()).has_value());
    EXPECT_FALSE(decodeLinkPauseRecord(good.data(), good.size()).has_value());
}
