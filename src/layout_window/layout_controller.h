// The window layouts while Herdcaller runs: the player's choices, kept in
// the settings store, and the two timers that serve them on the GUI thread.
// One takes the swap key the keyboard hook recorded and swaps (every 15 ms,
// so the swap follows the key at once; the hook itself only records it);
// the other watches the game windows (every 200 ms): checks the moves asked
// for, and arranges clients as they start. Neither timer runs while layouts
// are off, and then no key is a swap key. A third timer takes the focus keys
// of the key maps, layouts on or off: every 15 ms while a map has a focus
// key, otherwise only a look every 200 ms for one. Destroyed (Herdcaller
// closes), it puts the windows' frames back.
#pragma once

#include "layout_window/layout_settings.h"

#include <QBasicTimer>
#include <QObject>
#include <QSettings>

class LayoutController : public QObject {
    Q_OBJECT

public:
    // Reads the choices from the store; starts serving them when layouts are on.
    explicit LayoutController(QObject* parent);
    ~LayoutController() override;

    const LayoutChoices& choices() const { return current; }
    // Stores the new choices and acts on what changed: turning layouts on or
    // off, a new layout or monitor, frames off or on, other swap keys.
    void setChoices(const LayoutChoices& choices);

    // "Apply now": every game window to its place.
    void applyNow();
    // The windows' rectangles as they stand become the saved layout, and the
    // saved layout is chosen.
    void saveCurrentPositions();
    // The player's reordering in the list: the windows of two slots trade
    // slots and places.
    void exchangeSlots(int first, int second);
    void closeGaps();
    // The chosen team's layout and swap keys come into force (the player
    // switched team); without a team nothing changes.
    void followTeam();

    // One step of each timer, also for the tests.
    void takeSwapRequest();
    void watchWindows();
    // A focus key the hook recorded: its member comes to the front, layouts
    // on or off (its own timer, which runs always).
    void takeFocusRequest();

signals:
    // Slots, placements or the notice may have changed: the window redraws.
    void arrangementChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void startOrStop();

    QSettings store;
    LayoutChoices current;
    QBasicTimer swapTimer;
    QBasicTimer watchTimer;
    QBasicTimer focusTimer;
    int focusPollMs = 200;
};
