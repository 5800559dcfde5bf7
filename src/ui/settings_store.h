// The user's choices in the settings store (QSettings, organisation
// "HerdCaller", no application name): eighteen keys named after the shared
// settings' fields, plus "lastVersion", which is written and never read.
#pragma once

#include <QString>
#include <functional>

// programVersion, generated from the file VERSION.
#include "herdcaller_version.h"

class QObject;
class QSettings;
namespace Ui {
class UI;
}

// The defaults of the four key fields on a first start.
extern const QString defaultExcludedKeys;
extern const QString defaultIncludedKeys;
extern const QString defaultPauseKey;
extern const QString defaultForwardKey;

// Every key but "lastVersion" into its widget, a missing key as its default.
// A key that is present wins, also when it holds an empty text.
void loadFormFromSettings(QSettings& settings, Ui::UI& form);
// Every key from its widget, then "lastVersion". Does not sync.
void saveFormToSettings(QSettings& settings, const Ui::UI& form);

// Calls `changed` whenever a widget whose state is stored changes.
void onEveryStoredChange(const Ui::UI& form, QObject* context, const std::function<void()>& changed);
