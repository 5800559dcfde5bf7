// The last key that parsed, kept beside a key field's text in the settings
// group "lastValid" while that text does not parse: a restart then puts the
// same key back in force instead of none. The field's own key keeps holding
// exactly what the player typed.
#pragma once

#include <QString>

class QSettings;

// The key text to put in force at start-up for a stored text that does not
// parse: the last valid one kept for `key`, else `fallback` (which may be
// empty: no key). Never a text that does not parse.
QString lastValidKeyText(QSettings& settings, const char* key, const QString& fallback);

// Keeps `inForce` under "lastValid/<key>" while `fieldText` does not parse,
// and removes it once the field parses again.
void keepLastValidKeyText(QSettings& settings, const char* key, const QString& fieldText, const QString& inForce);
