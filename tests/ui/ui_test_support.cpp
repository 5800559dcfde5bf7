/*
 * Helpers for the window tests. TemporarySettingsStore points the user-scope settings paths at its
 * own temporary folder, records what the program's store held, and restores that on destruction.
 * Its clear, write and storedText each use a fresh QSettings object on the same organisation, so
 * values pass between them only through the backing store. The remaining functions tick a window,
 * find pause overlays, and turn widgets and settings structs into text that QCOMPARE can compare
 * and print.
 */
#include "ui_test_support.h"

#include "broadcast/running_broadcast.h"
#include "support/world.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "ui/ui.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTableWidget>
#include <QTimerEvent>

TemporarySettingsStore::TemporarySettingsStore() {
    // Both formats are redirected, so a QSettings object in either format lands in the temporary
    // folder rather than the user's own location.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    // The snapshot is taken after redirection, so it holds whatever the redirected store already
    // contains.
    for (const QString& key : settings.allKeys()) previousContents.insert(key, settings.value(key));
}

TemporarySettingsStore::~TemporarySettingsStore() {
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    // Clearing first removes the keys the tests added. Putting back only the snapshot would leave
    // those keys behind.
    settings.clear();
    for (auto entry = previousContents.cbegin(); entry != previousContents.cend(); ++entry)
        settings.setValue(entry.key(), entry.value());
}

void TemporarySettingsStore::clear() {
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    settings.clear();
    // Syncing pushes the empty state to the backing store before the next window or read opens its
    // own QSettings.
    settings.sync();
}

QString TemporarySettingsStore::storedText(const QString& key) const {
#ifdef Q_OS_WIN
    // The registry is written through at once; a fresh object reads it.
    return QSettings(QStringLiteral("HerdCaller"), QString()).value(key).toString();
#else
    QFile file(folder.filePath(QStringLiteral("HerdCaller.conf")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QString prefix = key + QLatin1Char('=');
    // The key is matched as the start of a raw line ending in '=', and the first matching line
    // wins.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(prefix)) return line.mid(prefix.size());
    return {};
#endif
}

void TemporarySettingsStore::write(const QString& key, const QVariant& value) {
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    settings.setValue(key, value);
    // Syncing makes the value visible to the next window's fresh QSettings, as if a previous run
    // had saved it.
    settings.sync();
}

void resetSharedState() { resetWorld(); }

void tick(MainWindow& window) {
    // Not 0: QMainWindow takes a timer event whose id equals that of its idle
    // (id 0) layout timer for its own.
    QTimerEvent event(0x7E57);
    // sendEvent delivers the event synchronously, so the tick's effects are in place when this
    // returns.
    QCoreApplication::sendEvent(&window, &event);
}

QList<QWidget*> pauseOverlays() {
    QList<QWidget*> overlays;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden top-level windows are skipped. findChildren searches all descendants, not only
        // direct children.
        if (!widget->isVisible()) continue;
        for (const QLabel* label : widget->findChildren<QLabel*>())
            if (label->text() == QLatin1String("Herdcaller PAUSED")) overlays.append(widget);
    }
    return overlays;
}

QColor textColour(const QWidget* widget) { return widget->palette().color(QPalette::Active, QPalette::Text); }

QString describe(const FeatureSwitches& s) {
    return QStringLiteral("assist=%1 assistR=%2 iwt=%3 confirm=%4 up=%5 clickMod=%6 single=%7 setView=%8 "
                          "follow=%9 black=%10")
        .arg(s.emitAssist)
        .arg(s.emitAssistR)
        .arg(s.emitIWT)
        .arg(s.emitConfirm)
        .arg(s.emitUpKey)
        .arg(s.emitSingleClickMod)
        .arg(s.emitSingleClick)
        .arg(s.emitSetView)
        .arg(s.emitFollow)
        .arg(s.blackListMode);
}

QString describe(const ProgramOptions& o) {
    return QStringLiteral("forward=%1 triple=%2 windowed=%3 altTab=%4")
        .arg(QString::fromStdString(describeKeySpec(o.forwardKey)))
        .arg(o.tripleAssist)
        .arg(o.windowedClicks)
        .arg(o.imitateAltTab);
}

// QTest frees these strings with delete[], so they are allocated with qstrdup.
char* toString(const KeySpec& spec) { return qstrdup(describeKeySpec(spec).c_str()); }
char* toString(const FeatureSwitches& switches) { return qstrdup(qPrintable(describe(switches))); }
char* toString(const ProgramOptions& options) { return qstrdup(qPrintable(describe(options))); }

QStringList tableRows(const QTableWidget& table) {
    QStringList lines;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << (table.item(row, column) ? table.item(row, column)->text() : QString());
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

QStringList listItems(const QListWidget& list) {
    QStringList lines;
    for (int row = 0; row < list.count(); ++row) lines << list.item(row)->text();
    return lines;
}
