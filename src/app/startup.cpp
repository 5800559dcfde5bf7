#include "app/startup.h"

#include "broadcast/held_input.h"
#include "broadcast/keyboard_hook.h"
#include "broadcast/mouse_hook.h"
#include "broadcast/running_broadcast.h"
#include "delivery/delivery_worker.h"
#include "delivery/wait_for_delivery.h"
#include "link/paired_link.h"
#include "platform/platform.h"
#include "ui/display_scaling.h"
#include "ui/screen_fit.h"
#include "ui/ui.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::unique_ptr<MainWindow> mainWindowInstance;

// Only the copy that holds the session's claim marks its window.
bool holdsSessionClaim = false;

// How long the end of the program waits for the minions' releases to go out.
constexpr std::chrono::milliseconds releaseDeliveryLimit{1000};

platform::HookHandle installHookOrReport(platform::HookKind kind, platform::HookProc proc, const char* failure) {
    const platform::HookHandle handle = platform::installHook(kind, proc);
    if (!handle) platform::messageBox(failure, "Error", platform::MB_ICONERROR);
    return handle;
}

}  // namespace

int runWithExceptionGuard(const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const std::exception& error) {
        std::printf("Error: %s\n", error.what());
        return 1;
    } catch (...) {
        std::printf("Generic fail.");
        return 2;
    }
}

bool claimOnlyCopy() {
    holdsSessionClaim = platform::claimSession();
    if (holdsSessionClaim) return true;
    // The running copy may still be starting and have no window yet: then
    // there is nothing to bring forward, and this copy still does nothing.
    const platform::WindowId running = platform::markedMainWindow();
    if (running) {
        if (platform::windowSizeState(running) == platform::WindowSizeState::minimized)
            platform::restoreWindow(running);
        platform::bringToForeground(running);
    }
    return false;
}

void runProgram(int& argc, char** argv) {
    if (!claimOnlyCopy()) return;
    startBroadcasting();
    // After the worker, which hands the link its records, and before the
    // window. Off, and nothing written, unless a PC is paired.
    startPairedLink();
    runApplication(argc, argv);
    removeHooks();
    // After the hooks' releases went out through it.
    stopPairedLink();
}

void startBroadcasting() {
    // The worker comes first, so a record queued by the very first hook call
    // finds a consumer. It is never joined: it waits on the queue until the
    // process ends. One per process, however often broadcasting starts, so
    // an idle worker means that everything queued was delivered.
    static std::once_flag workerStarted;
    std::call_once(workerStarted, [] { std::thread(DeliveryWorker).detach(); });
    // The hooks' shared state exists before either hook can be called.
    RunningBroadcast& broadcast = beginBroadcast();
    // Windows calls a low-level hook on the thread that installed it, from that
    // thread's message loop: installed here, both run on the GUI thread.
    broadcast.keyboardHookHandle =
        installHookOrReport(platform::HookKind::keyboard, keyboardHookProc, "Failed to install keyboard hook!");
    broadcast.mouseHookHandle =
        installHookOrReport(platform::HookKind::mouse, mouseHookProc, "Failed to install mouse hook!");
}

void runApplication(int& argc, char** argv) {
    // Qt reads the scaling settings only before the application object exists.
    setUpDisplayScaling();
    QApplication application(argc, argv);
    // When the desktop session ends, Windows may end the process as soon as
    // this signal has been handled, long before exec returns.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, removeHooks);
    // Declared after the application, so destroyed before it, also when an
    // exception passes: no widget may outlive the application object.
    struct ReleaseWindow {
        ~ReleaseWindow() { mainWindowInstance.reset(); }
    } releaseWindowFirst;
    mainWindowInstance = std::make_unique<MainWindow>();
    if (holdsSessionClaim) platform::markMainWindow(static_cast<platform::WindowId>(mainWindowInstance->winId()));
    showWithinScreen(*mainWindowInstance);
    // PCs are paired and the link's port could not be opened: the "Several
    // PCs" window comes up beside the main window and says why, while the
    // program runs on for this PC's game windows; nothing waits for the player.
    if (!pairedLinkStartError().empty())
        if (auto* action = mainWindowInstance->findChild<QAction*>(QStringLiteral("severalPcsAction")))
            QTimer::singleShot(0, action, &QAction::trigger);
    // The event loop's exit code is of no interest: closing the window is the
    // only way out.
    application.exec();
}

void removeHooks() {
    RunningBroadcast* broadcast = runningBroadcast();
    if (!broadcast) return;
    if (broadcast->keyboardHookHandle) platform::removeHook(broadcast->keyboardHookHandle);
    if (broadcast->mouseHookHandle) platform::removeHook(broadcast->mouseHookHandle);
    // Nothing may stay held on the minions once we are gone. The hooks are out
    // first: while this thread waits, no input anywhere waits for them.
    if (releaseHeldInput(*broadcast) > 0) waitUntilQueueDelivered(releaseDeliveryLimit);
    endBroadcast();
}
