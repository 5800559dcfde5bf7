// Two comforts beside the form, off until the player turns them on from a
// menu: closing the window to the tray, and starting with Windows. Stored in
// a settings group of their own ("comfort"), written only when the player
// changes one, so a player who never does finds the store as it was.
#pragma once

#include <QString>

class QSettings;

inline const QString comfortSettingsGroup = QStringLiteral("comfort");
inline constexpr const char* closeToTrayKey = "closeToTray";
inline constexpr const char* startWithWindowsKey = "startWithWindows";

bool loadComfortOption(QSettings& settings, const char* key);
void saveComfortOption(QSettings& settings, const char* key, bool on);

// The name of the program's value in the current user's Run key.
inline constexpr const char* startupEntryName = "Herdcaller";
// This program as the Run key starts it: its full path, quoted.
QString startupCommand();
// Writes or removes the Run key's value; false when that failed.
bool applyStartWithWindows(bool on);
// At start, with the option on: a program moved since (a new install folder)
// is started from where it is now.
void keepStartupEntryCurrent(QSettings& settings);
