/*
 * Builds the common starting point of the benchmarks on the in-memory desktop and in the program's
 * settings, and provides helpers to empty and pre-size the delivery send queue. makeDesktop resets
 * the desktop first, so window ids from an earlier scene no longer resolve.
 */
#include "support/bench_scene.h"

#include "settings/broadcast_settings.h"
#include "delivery/send_queue.h"
#include "keys/key_parser.h"
#include "support/fast_desktop.h"

#include <QString>

namespace {

// Class names a Windows desktop typically shows among its top-level windows;
// a few start like the game's, so the comparison has to read past the prefix.
constexpr const char* otherClassNames[] = {
    "Shell_TrayWnd",        "Progman",           "Chrome_WidgetWin_1", "IME",
    "MSCTFIME UI",          "tooltips_class32",  "ConsoleWindowClass", "CabinetWClass",
    "GxWindowClassLauncher", "Qt5QWindowIcon",    "GDI+ Hook Window Class", "Gx",
};

}  // namespace

BenchScene makeDesktop(std::size_t windowCount) {
    fast_desktop::reset();
    BenchScene scene;
    scene.mainWindow = fast_desktop::addWindow("GxWindowClass", {0, 0, 1280, 720});
    // The main window and the three minions account for four of windowCount, and the rest are
    // ordinary windows.
    const std::size_t others = windowCount - 4;
    std::size_t minionsAdded = 0;
    // With 100 windows, others is 96, so the minions go in just before the ordinary windows at
    // indices 24, 48 and 72; the class names cycle through the list above.
    for (std::size_t i = 0; i < others; ++i) {
        // A minion after each quarter of the other windows.
        if (minionsAdded < 3 && i == (minionsAdded + 1) * others / 4)
            scene.minions[minionsAdded++] = fast_desktop::addWindow("GxWindowClass", {1280, 0, 1920, 360});
        const platform::WindowId id =
            fast_desktop::addWindow(otherClassNames[i % std::size(otherClassNames)], {100, 100, 900, 700});
        // otherWindow is the first ordinary window, whose class name is Shell_TrayWnd.
        if (i == 0) scene.otherWindow = id;
    }
    while (minionsAdded < 3) scene.minions[minionsAdded++] = fast_desktop::addWindow("GxWindowClass");
    fast_desktop::setForeground(scene.mainWindow);
    return scene;
}

std::size_t storeDefaultSettings() {
    FeatureSwitches switches;
    switches.emitAssist = true;
    switches.emitAssistR = true;
    switches.emitIWT = true;
    switches.emitSingleClickMod = true;
    switches.emitSingleClick = true;
    switches.emitFollow = true;
    switches.blackListMode = true;
    ProgramOptions options;
    options.forwardKey = parseKeySpec(QStringLiteral("W"));
    storeSwitchesAndOptions(switches, options);
    storePauseKey(parseKeySpec(QStringLiteral("ENTER")));
    // The entry count is taken before the list is moved into the store.
    KeySpecList blackList = parseKeyList(QString::fromLatin1(defaultBlackListText)).keys;
    const std::size_t entries = blackList.size();
    storeKeyList(std::move(blackList));
    return entries;
}

std::size_t drainSendQueue() {
    std::size_t taken = 0;
    while (tryTakeSendRequest()) ++taken;
    return taken;
}

void growSendQueue(std::size_t records) {
    // All records are pushed before any is taken, so the ring has to hold every one of them at the
    // same time.
    for (std::size_t i = 0; i < records; ++i) pushSendRequest({});
    drainSendQueue();
}
