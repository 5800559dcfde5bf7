#include "ui/screen_fit.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

QRect frameWithinArea(const QRect& frame, const QRect& area, int scrollBarWidth) {
    if (area.contains(frame)) return frame;
    QSize size = frame.size();
    if (size.height() > area.height()) size = QSize(size.width() + scrollBarWidth, area.height());
    size = size.boundedTo(area.size());
    const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(left, top), size);
}

void showWithinScreen(QWidget& window) {
    // The frame's size is known once the native window exists. On Windows that
    // is before it is shown, so the window never appears cut off first.
    window.winId();
    const QScreen* screen = window.screen();
    const QRect frame = window.frameGeometry();
    const int scrollBarWidth = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    // At a fractional scale the frame's parts are rounded to screen pixels one
    // by one and can overrun the area by one (measured at 125 %): keep a
    // pixel spare on the far sides.
    const QRect area = screen->availableGeometry().adjusted(0, 0, -1, -1);
    const QRect fitted = frameWithinArea(frame, area, scrollBarWidth);
    if (fitted != frame) {
        window.resize(fitted.size() - (frame.size() - window.size()));
        // A window's position is that of its frame.
        window.move(fitted.topLeft());
    }
    window.show();
}
