// The tray icon: its look says whether broadcasting runs or is paused, and its
// menu pauses and resumes, opens the feature windows and the main window,
// holds the two comfort options and quits. Where the desktop has no tray the
// menu and its state exist all the same (the tests look at them), and closing
// the window always quits.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;
class QTimer;

// What the tray shows for a paused state.
struct TrayLook {
    QString iconPath;  // a Qt resource
    QString toolTip;
    QString pauseActionText;
    friend bool operator==(const TrayLook&, const TrayLook&) = default;
};
TrayLook trayLook(bool paused);

class ProgramTray : public QObject {
    Q_OBJECT

public:
    // A child of the window. trayShown: whether the desktop shows tray icons
    // (QSystemTrayIcon::isSystemTrayAvailable() for the real program).
    ProgramTray(QMainWindow& window, const QList<QAction*>& featureWindows, bool trayShown);

    // The menu's entries, in order (separators are actions too). The menu
    // itself is made each time it opens, so no hidden window stays around.
    const QList<QAction*>& entries() const { return menuEntries; }
    // Opens the menu at this point of the screen (a right click on the icon);
    // it is gone again once closed.
    QMenu* popUpMenu(const QPoint& at);
    // Null where the desktop has no tray.
    const QSystemTrayIcon* icon() const { return trayIcon; }
    // The look as last shown (the tray follows the paused state every 200 ms).
    const TrayLook& look() const { return shownLook; }
    // Reads the paused state now and shows it.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMainWindow();
    void quit();

    QAction* addEntry(const QString& text, const char* objectName);
    void addSeparator();

    QMainWindow& window;
    QList<QAction*> menuEntries;
    QSystemTrayIcon* trayIcon = nullptr;
    QAction* pauseAction = nullptr;
    QAction* closeToTrayAction = nullptr;
    TrayLook shownLook;
    bool quitting = false;
};
