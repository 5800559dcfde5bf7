#include "ui/program_tray.h"

#include "broadcast/player_pause.h"
#include "broadcast/running_broadcast.h"
#include "ui/comfort_options.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTimer>

// Outside any namespace, as Q_INIT_RESOURCE requires: the icons live in a
// static library, whose resource object the linker would otherwise drop.
static void registerTrayIcons() { Q_INIT_RESOURCE(tray_icons); }

namespace {

constexpr int followIntervalMs = 200;

QSettings programSettings() { return QSettings(QStringLiteral("HerdCaller"), QString()); }

// A checkable action whose state lives in the comfort group; it writes only
// when the player changes it.
QAction* comfortAction(QObject* parent, const QString& text, const char* objectName, const char* key) {
    auto* action = new QAction(text, parent);
    action->setObjectName(QLatin1String(objectName));
    action->setCheckable(true);
    QSettings settings = programSettings();
    action->setChecked(loadComfortOption(settings, key));
    return action;
}

}  // namespace

TrayLook trayLook(bool paused) {
    if (paused)
        return {QStringLiteral(":/tray/herdcaller-paused.png"), QObject::tr("Herdcaller: paused"),
                QObject::tr("Resume broadcasting")};
    return {QStringLiteral(":/tray/herdcaller.png"), QObject::tr("Herdcaller: broadcasting"),
            QObject::tr("Pause broadcasting")};
}

ProgramTray::ProgramTray(QMainWindow& window, const QList<QAction*>& featureWindows, bool trayShown)
    : QObject(&window), window(window) {
    registerTrayIcons();
    setObjectName(QStringLiteral("programTray"));

    pauseAction = addEntry(QString(), "pauseAction");
    // The same state and the same word to paired PCs as the pause key.
    connect(pauseAction, &QAction::triggered, this, [this] {
        setBroadcastPausedByPlayer(!isBroadcastPaused());
        follow();
    });
    addSeparator();
    menuEntries += featureWindows;
    connect(addEntry(tr("Show Herdcaller"), "showWindowAction"), &QAction::triggered, this,
            &ProgramTray::showMainWindow);
    addSeparator();

    // Both also in the main window's context menu, below the feature windows.
    closeToTrayAction =
        comfortAction(this, tr("Close to the tray"), "closeToTrayAction", closeToTrayKey);
    connect(closeToTrayAction, &QAction::triggered, this, [](bool on) {
        QSettings settings = programSettings();
        saveComfortOption(settings, closeToTrayKey, on);
    });
    QAction* startWithWindows =
        comfortAction(this, tr("Start with Windows"), "startWithWindowsAction", startWithWindowsKey);
    connect(startWithWindows, &QAction::triggered, this, [startWithWindows](bool on) {
        // The option says what the Run key holds: when it cannot be written,
        // the tick goes back.
        if (!applyStartWithWindows(on)) {
            startWithWindows->setChecked(!on);
            return;
        }
        QSettings settings = programSettings();
        saveComfortOption(settings, startWithWindowsKey, on);
    });
    {
        QSettings settings = programSettings();
        keepStartupEntryCurrent(settings);
    }
    menuEntries << closeToTrayAction << startWithWindows;
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    window.addActions({separator, closeToTrayAction, startWithWindows});
    // Only where the window can come back from the tray does closing go there.
    closeToTrayAction->setEnabled(trayShown);

    addSeparator();
    connect(addEntry(tr("Quit Herdcaller"), "quitAction"), &QAction::triggered, this, &ProgramTray::quit);

    if (trayShown) {
        trayIcon = new QSystemTrayIcon(this);
        connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Context)
                popUpMenu(QCursor::pos());
            else if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                showMainWindow();
        });
    }
    follow();
    if (trayIcon) trayIcon->show();
    window.installEventFilter(this);
    // The pause key, and a paired PC, change the state without telling us.
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::CoarseTimer);
    connect(timer, &QTimer::timeout, this, &ProgramTray::follow);
    timer->start(followIntervalMs);
}

QAction* ProgramTray::addEntry(const QString& text, const char* objectName) {
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(objectName));
    menuEntries << action;
    return action;
}

void ProgramTray::addSeparator() {
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    menuEntries << separator;
}

QMenu* ProgramTray::popUpMenu(const QPoint& at) {
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(menuEntries);
    menu->popup(at);
    return menu;
}

void ProgramTray::follow() {
    const TrayLook wanted = trayLook(isBroadcastPaused());
    if (wanted == shownLook) return;
    shownLook = wanted;
    pauseAction->setText(shownLook.pauseActionText);
    if (!trayIcon) return;
    trayIcon->setIcon(QIcon(shownLook.iconPath));
    trayIcon->setToolTip(shownLook.toolTip);
}

bool ProgramTray::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Close && !quitting && closeToTrayAction->isEnabled() &&
        closeToTrayAction->isChecked()) {
        // Hidden, not closed: the settings are written when Herdcaller quits.
        // Meanwhile closing one of the feature windows, the last visible
        // window then, must not end the program.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        window.hide();
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Show) QGuiApplication::setQuitOnLastWindowClosed(true);
    return QObject::eventFilter(watched, event);
}

void ProgramTray::showMainWindow() {
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

void ProgramTray::quit() {
    quitting = true;
    // The window's own close writes the settings; closed while hidden, it is
    // no longer the last window Qt would end the program with.
    if (window.close())
        QCoreApplication::quit();
    else
        quitting = false;
}
