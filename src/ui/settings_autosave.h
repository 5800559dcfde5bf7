// The main window's choices written shortly after each change rather than
// only when the window closes, so a crash or a killed process loses at most
// the last half second. A burst of changes makes one write.
#pragma once

#include <functional>

class QObject;
namespace Ui {
class UI;
}

// How long after the first of a burst of changes the write comes.
inline constexpr int settingsSaveDelayMs = 500;

// Runs `save` on the GUI thread once, settingsSaveDelayMs after a stored
// widget of `form` changes, whatever else changes meanwhile. The timer is a
// child of `owner` and goes with it.
void saveShortlyAfterEachChange(QObject& owner, const Ui::UI& form, std::function<void()> save);
