/*
 * Checks layoutPlaces, which splits a work area into one rectangle per window for the
 * bottom-strip, right-strip and grid layouts. Exact tables for 2, 3, 5 and 10 windows on two work
 * areas pin down the rounding. A second test covers one window, zero windows and the saved layout.
 * A third checks, for 1 to 17 windows on an awkward area, that places stay inside, never overlap,
 * and cover the whole area once a strip is full.
 */
#include "layout/layout_geometry.h"
#include "rect_printing.h"

#include <gtest/gtest.h>

using platform::Rect;
using Places = std::vector<Rect>;

namespace {

// A 1920 x 1080 primary monitor with a 40-pixel taskbar, and a 2560 x 1440
// second monitor to its right whose top lies above the primary's.
constexpr Rect primaryWorkArea{0, 0, 1920, 1040};
// This area equals that monitor's whole rectangle and starts at a negative y, so every offset is
// added to a negative origin.
constexpr Rect secondWorkArea{1920, -360, 4480, 1080};

// One table row: a label for failure messages, the layout, the area, and the expected places,
// whose count is also the window count passed in.
struct Case {
    const char* name;
    LayoutKind kind;
    Rect area;
    Places places;
};

// Bottom strip with 5 windows: the four tiles are 1920 / 4 = 480 wide and 1040 / 4 = 260 high, so
// the main place ends at 780. With 2 or 3 windows the tiles keep that size and part of the strip
// stays empty. With 10 windows there are 9 tiles whose edges fall at 1920·k/9 truncated (213, 426,
// 640, 853, …). The strip is 1040 / 9 ≈ 115.6 high, taken as 115, so the main place ends at 925.
const Case cases[] = {
    {"bottom strip, 2, primary", LayoutKind::bottomStrip, primaryWorkArea,
     {{0, 0, 1920, 780}, {0, 780, 480, 1040}}},
    {"bottom strip, 3, primary", LayoutKind::bottomStrip, primaryWorkArea,
     {{0, 0, 1920, 780}, {0, 780, 480, 1040}, {480, 780, 960, 1040}}},
    {"bottom strip, 5, primary", LayoutKind::bottomStrip, primaryWorkArea,
     {{0, 0, 1920, 780}, {0, 780, 480, 1040}, {480, 780, 960, 1040}, {960, 780, 1440, 1040}, {1440, 780, 1920, 1040}}},
    {"bottom strip, 10, primary", LayoutKind::bottomStrip, primaryWorkArea,
     {{0, 0, 1920, 925},
      {0, 925, 213, 1040},
      {213, 925, 426, 1040},
      {426, 925, 640, 1040},
      {640, 925, 853, 1040},
      {853, 925, 1066, 1040},
      {1066, 925, 1280, 1040},
      {1280, 925, 1493, 1040},
      {1493, 925, 1706, 1040},
      {1706, 925, 1920, 1040}}},
    {"right strip, 2, primary", LayoutKind::rightStrip, primaryWorkArea,
     {{0, 0, 1440, 1040}, {1440, 0, 1920, 260}}},
    {"right strip, 3, primary", LayoutKind::rightStrip, primaryWorkArea,
     {{0, 0, 1440, 1040}, {1440, 0, 1920, 260}, {1440, 260, 1920, 520}}},
    {"right strip, 5, primary", LayoutKind::rightStrip, primaryWorkArea,
     {{0, 0, 1440, 1040}, {1440, 0, 1920, 260}, {1440, 260, 1920, 520}, {1440, 520, 1920, 780}, {1440, 780, 1920, 1040}}},
    {"right strip, 10, primary", LayoutKind::rightStrip, primaryWorkArea,
     {{0, 0, 1707, 1040},
      {1707, 0, 1920, 115},
      {1707, 115, 1920, 231},
      {1707, 231, 1920, 346},
      {1707, 346, 1920, 462},
      {1707, 462, 1920, 577},
      {1707, 577, 1920, 693},
      {1707, 693, 1920, 808},
      {1707, 808, 1920, 924},
      {1707, 924, 1920, 1040}}},
    {"grid, 2, primary", LayoutKind::grid, primaryWorkArea, {{0, 0, 960, 1040}, {960, 0, 1920, 1040}}},
    {"grid, 3, primary", LayoutKind::grid, primaryWorkArea,
     {{0, 0, 960, 520}, {960, 0, 1920, 520}, {0, 520, 960, 1040}}},
    {"grid, 5, primary", LayoutKind::grid, primaryWorkArea,
     {{0, 0, 640, 520}, {640, 0, 1280, 520}, {1280, 0, 1920, 520}, {0, 520, 640, 1040}, {640, 520, 1280, 1040}}},
    {"grid, 10, primary", LayoutKind::grid, primaryWorkArea,
     {{0, 0, 480, 346},
      {480, 0, 960, 346},
      {960, 0, 1440, 346},
      {1440, 0, 1920, 346},
      {0, 346, 480, 693},
      {480, 346, 960, 693},
      {960, 346, 1440, 693},
      {1440, 346, 1920, 693},
      {0, 693, 480, 1040},
      {480, 693, 960, 1040}}},

    {"bottom strip, 2, second", LayoutKind::bottomStrip, secondWorkArea,
     {{1920, -360, 4480, 720}, {1920, 720, 2560, 1080}}},
    {"bottom strip, 3, second", LayoutKind::bottomStrip, secondWorkArea,
     {{1920, -360, 4480, 720}, {1920, 720, 2560, 1080}, {2560, 720, 3200, 1080}}},
    {"bottom strip, 5, second", LayoutKind::bottomStrip, secondWorkArea,
     {{1920, -360, 4480, 720},
      {1920, 720, 2560, 1080},
      {2560, 720, 3200, 1080},
      {3200, 720, 3840, 1080},
      {3840, 720, 4480, 1080}}},
    {"bottom strip, 10, second", LayoutKind::bottomStrip, secondWorkArea,
     {{1920, -360, 4480, 920},
      {1920, 920, 2204, 1080},
      {2204, 920, 2488, 1080},
      {2488, 920, 2773, 1080},
      {2773, 920, 3057, 1080},
      {3057, 920, 3342, 1080},
      {3342, 920, 3626, 1080},
      {3626, 920, 3911, 1080},
      {3911, 920, 4195, 1080},
      {4195, 920, 4480, 1080}}},
    {"right strip, 2, second", LayoutKind::rightStrip, secondWorkArea,
     {{1920, -360, 3840, 1080}, {3840, -360, 4480, 0}}},
    {"right strip, 3, second", LayoutKind::rightStrip, secondWorkArea,
     {{1920, -360, 3840, 1080}, {3840, -360, 4480, 0}, {3840, 0, 4480, 360}}},
    {"right strip, 5, second", LayoutKind::rightStrip, secondWorkArea,
     {{1920, -360, 3840, 1080},
      {3840, -360, 4480, 0},
      {3840, 0, 4480, 360},
      {3840, 360, 4480, 720},
      {3840, 720, 4480, 1080}}},
    {"right strip, 10, second", LayoutKind::rightStrip, secondWorkArea,
     {{1920, -360, 4196, 1080},
      {4196, -360, 4480, -200},
      {4196, -200, 4480, -40},
      {4196, -40, 4480, 120},
      {4196, 120, 4480, 280},
      {4196, 280, 4480, 440},
      {4196, 440, 4480, 600},
      {4196, 600, 4480, 760},
      {4196, 760, 4480, 920},
      {4196, 920, 4480, 1080}}},
    {"grid, 2, second", LayoutKind::grid, secondWorkArea, {{1920, -360, 3200, 1080}, {3200, -360, 4480, 1080}}},
    {"grid, 3, second", LayoutKind::grid, secondWorkArea,
     {{1920, -360, 3200, 360}, {3200, -360, 4480, 360}, {1920, 360, 3200, 1080}}},
    {"grid, 5, second", LayoutKind::grid, secondWorkArea,
     {{1920, -360, 2773, 360},
      {2773, -360, 3626, 360},
      {3626, -360, 4480, 360},
      {1920, 360, 2773, 1080},
      {2773, 360, 3626, 1080}}},
    {"grid, 10, second", LayoutKind::grid, secondWorkArea,
     {{1920, -360, 2560, 120},
      {2560, -360, 3200, 120},
      {3200, -360, 3840, 120},
      {3840, -360, 4480, 120},
      {1920, 120, 2560, 600},
      {2560, 120, 3200, 600},
      {3200, 120, 3840, 600},
      {3840, 120, 4480, 600},
      {1920, 600, 2560, 1080},
      {2560, 600, 3200, 1080}}},
};

// The right strip is the same layout turned sideways: 10 windows on the second area leave a strip
// 2560 / 9 ≈ 284 wide, so the main place ends at 4196. The grid takes 2 columns for 2 or 3
// windows, 3 columns for 5 and 4 columns for 10, filling rows left to right. For 10 windows its
// row edges fall at 1040 / 3 ≈ 346 and 2080 / 3 ≈ 693.
TEST(LayoutGeometry, PlacesForTwoThreeFiveAndTenWindowsOnEitherMonitor) {
    for (const Case& c : cases)
        EXPECT_EQ(layoutPlaces(c.kind, c.area, static_cast<int>(c.places.size())), c.places) << c.name;
}

// One window gets the whole area for each computed layout, and zero windows get an empty list. The
// saved layout gets no places from layoutPlaces even for 3 windows.
TEST(LayoutGeometry, OneWindowFillsTheAreaAndNoneOrTheSavedLayoutGetNothing) {
    for (LayoutKind kind : {LayoutKind::bottomStrip, LayoutKind::rightStrip, LayoutKind::grid}) {
        EXPECT_EQ(layoutPlaces(kind, secondWorkArea, 1), Places{secondWorkArea});
        EXPECT_EQ(layoutPlaces(kind, secondWorkArea, 0), Places{});
    }
    EXPECT_EQ(layoutPlaces(LayoutKind::saved, primaryWorkArea, 3), Places{});
}

// The product is taken in 64 bits, so a large rectangle cannot overflow int.
std::int64_t areaOf(const Rect& r) { return std::int64_t{r.right - r.left} * (r.bottom - r.top); }

// The comparisons are strict: neighbouring places that only share an edge, such as one tile's
// right equal to the next one's left, do not count as overlapping.
bool overlap(const Rect& a, const Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Whatever the count and however the sizes divide: every place lies inside
// the area, none overlaps another, and only the grid's last row leaves room.
TEST(LayoutGeometry, PlacesStayInsideTheAreaAndNeverOverlap) {
    // The area is 2560 wide and 1439 high with a negative left edge, so most counts divide its
    // sides with remainders and truncation meets negative coordinates.
    const Rect oddArea{-1283, 17, 1277, 1456};
    for (LayoutKind kind : {LayoutKind::bottomStrip, LayoutKind::rightStrip, LayoutKind::grid}) {
        for (int count = 1; count <= 17; ++count) {
            const Places places = layoutPlaces(kind, oddArea, count);
            ASSERT_EQ(places.size(), static_cast<std::size_t>(count));
            std::int64_t covered = 0;
            for (std::size_t i = 0; i < places.size(); ++i) {
                const Rect& p = places[i];
                // Also requires each place to be non-empty, so a tile squeezed to zero width by
                // rounding fails here.
                EXPECT_TRUE(p.left >= oddArea.left && p.top >= oddArea.top && p.right <= oddArea.right &&
                            p.bottom <= oddArea.bottom && p.left < p.right && p.top < p.bottom)
                    << "kind " << static_cast<int>(kind) << ", " << count << " windows, place " << i + 1;
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(overlap(p, places[j]))
                        << "kind " << static_cast<int>(kind) << ", " << count << " windows, places " << j + 1
                        << " and " << i + 1;
                // Since no two places overlap and all lie inside the area, their summed areas
                // equal the area's only when together they cover it completely.
                covered += areaOf(p);
            }
            // The main place and a full strip cover everything.
            const bool fullStrip = kind != LayoutKind::grid && count - 1 >= minimumStripTiles;
            if (fullStrip) {
                EXPECT_EQ(covered, areaOf(oddArea)) << count;
            }
        }
    }
}

}  // namespace
