// Keeping the main window on its screen: a window taller than the screen's
// free area (the form is 832 pixels high, at 150 % more than a 1080-pixel
// screen) is cut to fit, and its form scrolls.
#pragma once

#include <QRect>

class QWidget;

// Where a window's frame goes within `area`: unchanged when it lies inside.
// Otherwise no larger than the area, and moved no further than it takes to be
// inside it. A frame that has to lose height also grows by `scrollBarWidth`
// (as far as the area allows), so that the vertical scroll bar which then
// appears does not bring a horizontal one with it.
QRect frameWithinArea(const QRect& frame, const QRect& area, int scrollBarWidth);

// Shows the window, first fitted as above to the available area of its
// screen (the screen without the task bar).
void showWithinScreen(QWidget& window);
