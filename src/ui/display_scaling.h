// How Qt scales the window on a display set to more than 100 %.
#pragma once

// Scales the window by the display's factor as it is, 1.25 at 125 %, 1.5 at
// 150 %, with sharp icons. Qt reads these settings only before the
// QApplication exists: call it first.
void setUpDisplayScaling();
