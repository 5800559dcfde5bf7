/*
 * Reads and writes on/off comfort options in the "comfort" settings group, and keeps the current
 * user's startup entry pointing at this program's executable.
 */
#include "ui/comfort_options.h"

#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

bool loadComfortOption(QSettings& settings, const char* key) {
    settings.beginGroup(comfortSettingsGroup);
    // A key that was never written reads as off.
    const bool on = settings.value(QLatin1String(key), false).toBool();
    settings.endGroup();
    return on;
}

void saveComfortOption(QSettings& settings, const char* key, bool on) {
    settings.beginGroup(comfortSettingsGroup);
    settings.setValue(QLatin1String(key), on);
    settings.endGroup();
    // sync() writes the change to storage right away.
    settings.sync();
}

QString startupCommand() {
    // The path is quoted so a folder with spaces stays one path.
    return QLatin1Char('"') + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + QLatin1Char('"');
}

bool applyStartWithWindows(bool on) {
    if (!on) return platform::removeStartupEntry(startupEntryName);
    return platform::setStartupEntry(startupEntryName, startupCommand().toStdString());
}

void keepStartupEntryCurrent(QSettings& settings) {
    if (!loadComfortOption(settings, startWithWindowsKey)) return;
    const std::string command = startupCommand().toStdString();
    // The entry is rewritten only when it differs from the current command.
    if (platform::startupEntry(startupEntryName) != command) platform::setStartupEntry(startupEntryName, command);
}
