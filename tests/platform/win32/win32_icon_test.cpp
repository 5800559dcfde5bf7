// The program icon read back from resource 100 of this test program, whose
// four quadrants tell rows, columns and channels apart (see test_icon.cmake).
#include "platform/win32/win32_windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t green = 0xFF00FF00u;
constexpr std::uint32_t blue = 0xFF0000FFu;

TEST(Win32Icon, PixelsComeTopRowFirstAsArgb) {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels(256 * 256, 0xDEADBEEFu);
    ASSERT_TRUE(platform::programIcon(width, height, pixels.data(), pixels.size()));
    // The system's icon size; the resource holds exactly that size.
    ASSERT_EQ(width, GetSystemMetrics(SM_CXICON));
    ASSERT_EQ(height, GetSystemMetrics(SM_CYICON));
    ASSERT_EQ(width, 32);
    ASSERT_EQ(height, 32);

    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; };
    struct Probe {
        int x, y;
        std::uint32_t expected;
    };
    for (const Probe& p : {Probe{0, 0, red}, Probe{15, 15, red}, Probe{16, 0, green}, Probe{31, 15, green},
                           Probe{0, 16, blue}, Probe{15, 31, blue}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(at(p.x, p.y), p.expected);
    }
    // The transparent quadrant: alpha zero, whatever the colour.
    EXPECT_EQ(at(16, 16) >> 24, 0u);
    EXPECT_EQ(at(31, 31) >> 24, 0u);
    // Nothing written past the icon.
    EXPECT_EQ(pixels[32 * 32], 0xDEADBEEFu);
}

TEST(Win32Icon, ATooSmallBufferIsRefusedUntouched) {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels(32 * 32 - 1, 0xDEADBEEFu);
    EXPECT_FALSE(platform::programIcon(width, height, pixels.data(), pixels.size()));
    for (std::uint32_t pixel : pixels) ASSERT_EQ(pixel, 0xDEADBEEFu);
    // Exactly enough is enough.
    pixels.resize(32 * 32);
    EXPECT_TRUE(platform::programIcon(width, height, pixels.data(), pixels.size()));
}

}  // namespace
