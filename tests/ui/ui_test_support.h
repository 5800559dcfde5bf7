// Shared pieces of the window tests: a private settings store, a clean
// simulated desktop and shared settings, reaching widgets by object name,
// driving timer ticks and the pause key.
#pragma once

#include "broadcast/running_broadcast.h"
#include "settings/broadcast_settings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QWidget>

class MainWindow;
class QListWidget;
class QTableWidget;

// Keeps the tests off the user's own settings for the life of the object.
// Where the native store is a file, it points the user scope at a temporary
// folder; on Windows, where it is the registry, it puts back on destruction
// what the program's key held before.
class TemporarySettingsStore {
public:
    TemporarySettingsStore();
    ~TemporarySettingsStore();
    TemporarySettingsStore(const TemporarySettingsStore&) = delete;
    TemporarySettingsStore& operator=(const TemporarySettingsStore&) = delete;

    bool isValid() const { return folder.isValid(); }
    // Empties the store (the program's organisation, no application name).
    void clear();
    // What the backing store itself holds for the key, as text ("true",
    // "2.4d"): the file on disk, not what QSettings objects of this process
    // share before they write it out. Empty when absent.
    QString storedText(const QString& key) const;
    // Writes values before a window starts, as a previous run would have.
    void write(const QString& key, const QVariant& value);

private:
    QTemporaryDir folder;
    QVariantMap previousContents;
};

// An empty simulated desktop, all-off shared settings, broadcasting not paused.
void resetSharedState();

// The widget with this object name below root, or null.
template <typename Widget>
Widget* widgetNamed(const QObject* root, const char* name) {
    return root->findChild<Widget*>(QString::fromLatin1(name));
}

// One tick of the window's 200 ms timer, now (the handler ignores the timer id).
void tick(MainWindow& window);

// setBroadcastPaused (broadcast/running_broadcast.h) sets the paused state
// as the pause key would.

// The visible top-level widgets whose label says "Herdcaller PAUSED".
QList<QWidget*> pauseOverlays();

// Text colour of a widget as setTextColour leaves it (Text role, active group).
QColor textColour(const QWidget* widget);

QString describe(const FeatureSwitches& switches);
QString describe(const ProgramOptions& options);

// Printable forms for QCOMPARE's failure messages (found by argument lookup).
char* toString(const KeySpec& spec);
char* toString(const FeatureSwitches& switches);
char* toString(const ProgramOptions& options);

// A table as text, a row a line, its cells joined by '|' ("1|Healer|running").
QStringList tableRows(const QTableWidget& table);
// A list's entries as text.
QStringList listItems(const QListWidget& list);
