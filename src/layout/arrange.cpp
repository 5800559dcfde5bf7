/*
 * Keeps the shared Arrangement in step with the running game windows and moves them. Each public
 * entry first runs refreshSlots, which gives new windows their slots and drops the records of
 * closed ones. arrangeWindows then gives slot i place i, and for each window either records it as
 * placed, leaves it, or requests a move. Swaps exchange two slots and request two moves, and
 * checkPlacements judges those moves later.
 */
#include "layout/arrange.h"

#include "delivery/game_windows.h"
#include "layout/arrangement.h"
#include "layout/monitors.h"
#include "layout/placements.h"
#include "layout/window_frames.h"
#include "team/team_run.h"

#include <algorithm>
#include <string>

using platform::Rect;
using platform::WindowId;

namespace {

std::vector<SeenWindow> runningGameWindows() {
    std::vector<WindowId> windows = enumerateGameWindows();
    // A recognition may have put the members in a new order.
    if (recogniseNewGameWindows(windows)) windows = enumerateGameWindows();
    std::vector<SeenWindow> running;
    for (WindowId window : windows) {
        SeenWindow seen{window, {}, memberOfWindow(teamRun().windows, window)};
        // Only windows whose rectangle can still be read are kept, so a window that closed after
        // the enumeration gets no slot.
        if (platform::windowRect(window, seen.rect)) running.push_back(seen);
    }
    return running;
}

// Gives new windows their slots; forgets what belonged to closed ones.
std::vector<WindowId> refreshSlots(const LayoutOptions& options) {
    const std::vector<SeenWindow> running = runningGameWindows();
    Arrangement& state = arrangement();
    // Places kept for members mean nothing once no team is in force.
    if (!currentTeam(teamRun().teams)) state.windowSlots.memberSlots.clear();
    // Before the first arrangement, windows that already stand on the
    // places of the current layout (Herdcaller restarted) keep them.
    const std::vector<Rect> remembered =
        state.places.empty() ? placesFor(options, static_cast<int>(running.size())) : state.places;
    const std::vector<WindowId> added = updateSlots(state.windowSlots, running, remembered, mainGameWindow());
    std::vector<WindowId> ids;
    for (const SeenWindow& seen : running) ids.push_back(seen.id);
    // The placements of windows missing from this enumeration are dropped, and so are their frame
    // records.
    std::erase_if(state.placements, [&ids](const WindowPlacement& placement) {
        return std::find(ids.begin(), ids.end(), placement.window) == ids.end();
    });
    forgetFramesOfClosedWindows(ids);
    return added;
}

// False both when the window can no longer be read and when it stands somewhere else.
bool standsAt(WindowId window, const Rect& place) {
    Rect rect;
    return platform::windowRect(window, rect) && rect == place;
}


// True means the window is left alone. A player's request moves every window. A refused window
// stays unless the player asks. A placed or hand-moved window stays when it is off its target and
// pull-back is off. Every other state is placed again.
bool leftWhereThePlayerPutIt(WindowId window, const LayoutOptions& options, ArrangeReason reason) {
    const WindowPlacement* placement = placementOf(window);
    if (!placement || reason == ArrangeReason::playerAsked) return false;
    if (placement->state == PlacementState::refused) return true;  // not asked again unasked
    const bool wasPlaced = placement->state == PlacementState::placed || placement->state == PlacementState::movedByHand;
    return wasPlaced && !options.pullBackMovedWindows && !standsAt(window, placement->target);
}

void placeWindow(WindowId window, const Rect& place, const LayoutOptions& options) {
    if (options.removeFrames) removeFrame(window);
    // A window already on its place at normal size is recorded as placed without a request. A
    // maximised window on the same rectangle still gets a request.
    if (standsAt(window, place) && platform::windowSizeState(window) == platform::WindowSizeState::normal) {
        setPlacement(window, place, PlacementState::placed);
        return;
    }
    requestPlacement(window, place);
}

bool isOpen(WindowId window) {
    Rect rect;
    return platform::windowRect(window, rect);
}

std::string slotName(int slot) { return slot == 1 ? "the main place" : "slot " + std::to_string(slot); }

}  // namespace

// Saved places are cut to slotCount but never padded: three saved places and five slots give three
// places, so slots 4 and 5 have none.
std::vector<Rect> placesFor(const LayoutOptions& options, int slotCount) {
    if (options.kind == LayoutKind::saved) {
        std::vector<Rect> places = options.savedPlaces;
        if (places.size() > static_cast<std::size_t>(std::max(slotCount, 0))) places.resize(static_cast<std::size_t>(slotCount));
        return places;
    }
    return layoutPlaces(options.kind, chosenMonitor(options.monitor).workArea, slotCount);
}

void arrangeWindows(const LayoutOptions& options, ArrangeReason reason) {
    refreshSlots(options);
    Arrangement& state = arrangement();
    const auto& windows = state.windowSlots.windows;
    // Places cover free slots too, so place i always belongs to slot i + 1. They are kept for the
    // next refresh and for swaps.
    state.places = placesFor(options, static_cast<int>(windows.size()));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const WindowId window = windows[i];
        if (window == 0) continue;
        if (i >= state.places.size()) {
            // Slots past the end of a short saved layout are recorded as having no place and are
            // not moved.
            setPlacement(window, {}, PlacementState::noPlace);
            continue;
        }
        if (platform::windowSizeState(window) == platform::WindowSizeState::minimized) {
            setPlacement(window, state.places[i], PlacementState::minimized);
            continue;
        }
        if (leftWhereThePlayerPutIt(window, options, reason)) continue;
        placeWindow(window, state.places[i], options);
    }
    // With frames kept, any frames taken off earlier go back on, so turning the option off
    // restores them.
    if (!options.removeFrames) putAllFramesBack();
}

void watchGameWindows(const LayoutOptions& options) {
    checkPlacements();
    const std::vector<WindowId> added = refreshSlots(options);
    if (!added.empty() && options.arrangeNewWindows) arrangeWindows(options, ArrangeReason::newWindow);
}

void swapIntoMainPlace(int slot, const LayoutOptions& options) {
    refreshSlots(options);
    Arrangement& state = arrangement();
    const WindowId incoming = windowInSlot(state.windowSlots, slot);
    Rect incomingRect;
    if (incoming == 0 || !platform::windowRect(incoming, incomingRect)) {
        state.notice = "No game window in " + slotName(slot) + " to swap with.";
        return;
    }
    const WindowId outgoing = windowInSlot(state.windowSlots, 1);
    if (platform::windowSizeState(incoming) != platform::WindowSizeState::normal) platform::restoreWindow(incoming);
    // The foreground first, as close to the player's key as we can get.
    const bool inFront = platform::bringToForeground(incoming);
    state.notice = inFront ? "" : "Windows kept the window in front; the game in " + slotName(slot) + " is not the main.";
    if (slot == 1) return;

    // The places of the arrangement as it stands: a newcomer not arranged yet
    // has none, and trades rectangles with the main.
    const std::vector<Rect> places =
        state.places.empty() ? placesFor(options, static_cast<int>(state.windowSlots.windows.size())) : state.places;
    // With no old main, or with its rectangle unreadable, the incoming window's own rectangle is
    // used in its place.
    Rect outgoingRect = incomingRect;
    if (outgoing != 0) platform::windowRect(outgoing, outgoingRect);
    // Without a place in the layout (a newcomer, a short saved layout) the
    // two windows trade their rectangles.
    const Rect mainPlace = !places.empty() ? places[0] : outgoingRect;
    // Example: slot 3 with places P1, P2 and P3 sends the incoming window to P1 and the old main
    // to P3. With only P1 and P2 saved, the old main takes the incoming window's rectangle.
    const std::size_t index = static_cast<std::size_t>(slot - 1);
    const Rect freedPlace = index < places.size() ? places[index] : incomingRect;

    if (options.removeFrames) removeFrame(incoming);
    // A failed request ends the swap only if the window is gone. An open window that refused the
    // move still trades slots.
    if (!requestPlacement(incoming, mainPlace) && !isOpen(incoming)) {
        // Closed after the look at the desktop: nothing else moves.
        freeSlot(state.windowSlots, slot);
        state.notice = "The window in " + slotName(slot) + " closed before it could be swapped.";
        return;
    }
    exchangeSlots(state.windowSlots, 1, slot);
    if (outgoing == 0) return;
    if (options.removeFrames) removeFrame(outgoing);
    if (!requestPlacement(outgoing, freedPlace) && !isOpen(outgoing)) {
        // After the exchange the old main sits in `slot`, so this frees its slot and leaves the
        // new main in slot 1.
        freeSlot(state.windowSlots, slot);
        state.notice = "The old main window closed during the swap; " + slotName(slot) + " is free.";
    }
}

void swapWindowIntoMainPlace(WindowId window, const LayoutOptions& options) {
    refreshSlots(options);
    const int slot = slotOf(arrangement().windowSlots, window);
    if (slot != 0) {
        swapIntoMainPlace(slot, options);
        return;
    }
    if (platform::windowSizeState(window) == platform::WindowSizeState::minimized) platform::restoreWindow(window);
    platform::bringToForeground(window);
}

std::vector<Rect> currentPlaces() {
    std::vector<Rect> places;
    for (WindowId window : arrangement().windowSlots.windows) {
        Rect rect;
        // The list stops at the first free or unreadable slot: with windows A, none and C, only
        // A's place is saved.
        if (window == 0 || !platform::windowRect(window, rect)) break;
        places.push_back(rect);
    }
    return places;
}

void stopArranging() {
    // Frames go back on before the reset, because the reset clears framedStyles, which holds the
    // styles the windows had before.
    putAllFramesBack();
    resetArrangement();
}
