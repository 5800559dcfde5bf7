// The red "Herdcaller PAUSED" text shown on the screen, over every window,
// while broadcasting is paused.
#pragma once

#include <memory>

class QWidget;

// A frameless, see-through top-level widget with the red text, centred
// horizontally 50 px below the top of the primary screen, already shown.
std::unique_ptr<QWidget> createPauseOverlay();

// One timer tick's update: the overlay is up exactly while broadcasting is
// paused and showing is switched on. Created once per pause, not on every tick.
void updatePauseOverlay(std::unique_ptr<QWidget>& overlay, bool showWhenPaused, bool paused);

// Closes and destroys the overlay, if it is up.
void removePauseOverlay(std::unique_ptr<QWidget>& overlay);
