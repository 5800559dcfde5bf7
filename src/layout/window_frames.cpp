#include "layout/window_frames.h"

#include "layout/arrangement.h"

#include <algorithm>

using platform::WindowId;

namespace {

auto findFramed(WindowId window) {
    auto& framed = arrangement().framedStyles;
    return std::find_if(framed.begin(), framed.end(), [window](const auto& entry) { return entry.first == window; });
}

}  // namespace

void removeFrame(WindowId window) {
    const std::uint32_t style = platform::windowStyle(window);
    if ((style & frameStyleBits) == 0) return;
    if (findFramed(window) == arrangement().framedStyles.end()) arrangement().framedStyles.emplace_back(window, style);
    platform::setWindowStyle(window, style & ~frameStyleBits);
}

namespace {

// Only the frame bits go back: whatever else the client changed in its style
// since (shown, minimised, maximised) is its own business.
void restoreFrameBits(WindowId window, std::uint32_t styleBefore) {
    platform::Rect rect;
    if (!platform::windowRect(window, rect)) return;  // closed meanwhile
    const std::uint32_t style = platform::windowStyle(window);
    platform::setWindowStyle(window, (style & ~frameStyleBits) | (styleBefore & frameStyleBits));
}

}  // namespace

void putFrameBack(WindowId window) {
    const auto found = findFramed(window);
    if (found == arrangement().framedStyles.end()) return;
    restoreFrameBits(window, found->second);
    arrangement().framedStyles.erase(found);
}

void putAllFramesBack() {
    for (const auto& [window, style] : arrangement().framedStyles) restoreFrameBits(window, style);
    arrangement().framedStyles.clear();
}

void forgetFramesOfClosedWindows(const std::vector<WindowId>& running) {
    std::erase_if(arrangement().framedStyles, [&running](const auto& entry) {
        return std::find(running.begin(), running.end(), entry.first) == running.end();
    });
}

bool frameRemoved(WindowId window) { return findFramed(window) != arrangement().framedStyles.end(); }
