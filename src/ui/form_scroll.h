// The form in a scroll area, for screens too small for the whole window.
#pragma once

class QMainWindow;

// Moves the window's central widget, as the form built it, into a frameless
// scroll area that becomes the central widget instead. The form keeps at
// least the window's present size (the size the form gave it): when the
// window is smaller, the form scrolls; when larger, it fills the window as
// before. The scroll area takes no keyboard focus, so the focus chain stays
// the form's.
void putFormInScrollArea(QMainWindow& window);
