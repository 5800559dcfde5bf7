/*
 * Computes the places of each layout from a work area. The strips give the main the area beside a
 * band of equal tiles, and the grid splits the area into near-square cells. Every boundary comes
 * from edge, which measures each one from the start of the area.
 */
#include "layout/layout_geometry.h"

#include <algorithm>
#include <cstdint>

using platform::Rect;

namespace {

// The index-th of `parts` boundaries across [begin, begin + length]: each
// edge is computed from the start, so rounding never adds up to a gap.
std::int32_t edge(std::int32_t begin, std::int32_t length, int index, int parts) {
    // The 64-bit product keeps length times index from overflowing. 1000 pixels in 3 parts gives
    // edges at 0, 333, 666 and 1000.
    return begin + static_cast<std::int32_t>(static_cast<std::int64_t>(length) * index / parts);
}

std::vector<Rect> bottomStrip(const Rect& area, int slotCount) {
    const std::int32_t width = area.right - area.left;
    const std::int32_t height = area.bottom - area.top;
    const int tiles = slotCount - 1;
    const int columns = std::max(tiles, minimumStripTiles);
    // The band is one columns-th of the height, so at most a quarter. A 1920 by 1080 area with
    // three windows gives 2 tiles and 4 columns, a band starting at 810, and tiles over the left
    // half.
    const std::int32_t stripTop = area.bottom - height / columns;
    std::vector<Rect> places{{area.left, area.top, area.right, stripTop}};
    for (int i = 0; i < tiles; ++i)
        places.push_back({edge(area.left, width, i, columns), stripTop, edge(area.left, width, i + 1, columns),
                          area.bottom});
    return places;
}

std::vector<Rect> rightStrip(const Rect& area, int slotCount) {
    const std::int32_t width = area.right - area.left;
    const std::int32_t height = area.bottom - area.top;
    const int tiles = slotCount - 1;
    const int rows = std::max(tiles, minimumStripTiles);
    const std::int32_t stripLeft = area.right - width / rows;
    std::vector<Rect> places{{area.left, area.top, stripLeft, area.bottom}};
    for (int i = 0; i < tiles; ++i)
        places.push_back({stripLeft, edge(area.top, height, i, rows), area.right, edge(area.top, height, i + 1, rows)});
    return places;
}

std::vector<Rect> grid(const Rect& area, int slotCount) {
    // The column count is the smallest whose square holds every slot: five slots give 3 columns
    // and 2 rows, with the last row one cell short.
    int columns = 1;
    while (columns * columns < slotCount) ++columns;
    const int rows = (slotCount + columns - 1) / columns;
    const std::int32_t width = area.right - area.left;
    const std::int32_t height = area.bottom - area.top;
    std::vector<Rect> places;
    for (int i = 0; i < slotCount; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        places.push_back({edge(area.left, width, column, columns), edge(area.top, height, row, rows),
                          edge(area.left, width, column + 1, columns), edge(area.top, height, row + 1, rows)});
    }
    return places;
}

}  // namespace

std::vector<Rect> layoutPlaces(LayoutKind kind, const Rect& area, int slotCount) {
    if (slotCount <= 0) return {};
    // A lone window takes the whole area in every computed layout.
    if (slotCount == 1 && kind != LayoutKind::saved) return {area};
    switch (kind) {
    case LayoutKind::bottomStrip: return bottomStrip(area, slotCount);
    case LayoutKind::rightStrip: return rightStrip(area, slotCount);
    case LayoutKind::grid: return grid(area, slotCount);
    case LayoutKind::saved: return {};
    }
    return {};
}
