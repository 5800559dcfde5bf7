// The program's own icon (resource 100) as ARGB pixels, for the window to
// turn into its Qt icon.
#include "platform/win32/win32_windows.h"

#include <vector>

namespace platform {

namespace {

inline constexpr int programIconResource = 100;

// Reads a bitmap as top-down 32-bit BGRA rows, which in memory are ARGB
// numbers on a little-endian machine.
bool readBitmap(HDC screen, HBITMAP bitmap, int width, int height, std::uint32_t* pixels) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // negative: the first row is the top one
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    return GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels, &format, DIB_RGB_COLORS) == height;
}

struct IconBitmaps {
    ICONINFO info{};
    ~IconBitmaps() {
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
};

struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ~ScreenDc() {
        if (dc) ReleaseDC(nullptr, dc);
    }
};

}  // namespace

bool programIcon(int& width, int& height, std::uint32_t* buffer, std::size_t capacity) {
    // LoadIconA gives a shared icon of the system's icon size; it is never destroyed.
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(programIconResource));
    if (!icon) return false;
    IconBitmaps bitmaps;
    if (!GetIconInfo(icon, &bitmaps.info) || !bitmaps.info.hbmMask) return false;

    // A monochrome icon has no colour bitmap: its mask is twice as high, the
    // AND mask above the XOR (black and white) image.
    const bool monochrome = bitmaps.info.hbmColor == nullptr;
    BITMAP shape{};
    if (!GetObjectA(monochrome ? bitmaps.info.hbmMask : bitmaps.info.hbmColor, sizeof shape, &shape)) return false;
    const int iconWidth = shape.bmWidth;
    const int iconHeight = monochrome ? shape.bmHeight / 2 : shape.bmHeight;
    if (iconWidth <= 0 || iconHeight <= 0) return false;
    width = iconWidth;
    height = iconHeight;
    const std::size_t count = static_cast<std::size_t>(iconWidth) * static_cast<std::size_t>(iconHeight);
    if (!buffer || capacity < count) return false;

    ScreenDc screen;
    if (!screen.dc) return false;
    // The mask read as 32-bit pixels: white where the icon is transparent.
    std::vector<std::uint32_t> mask(monochrome ? 2 * count : count);
    if (!readBitmap(screen.dc, bitmaps.info.hbmMask, iconWidth, monochrome ? 2 * iconHeight : iconHeight, mask.data()))
        return false;
    if (monochrome) {
        for (std::size_t i = 0; i < count; ++i) buffer[i] = mask[count + i] & 0x00FFFFFFu;
    } else if (!readBitmap(screen.dc, bitmaps.info.hbmColor, iconWidth, iconHeight, buffer)) {
        return false;
    }

    // Icons with an alpha channel carry their transparency in it; older ones
    // leave alpha at zero and keep it in the mask.
    bool hasAlpha = false;
    for (std::size_t i = 0; i < count && !hasAlpha; ++i) hasAlpha = (buffer[i] & 0xFF000000u) != 0;
    if (!hasAlpha) {
        for (std::size_t i = 0; i < count; ++i) {
            const bool transparent = (mask[i] & 0x00FFFFFFu) != 0;
            buffer[i] = transparent ? 0u : (buffer[i] | 0xFF000000u);
        }
    }
    return true;
}

}  // namespace platform
