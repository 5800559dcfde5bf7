/*
 * Keeps the key in force under lastValid/<key> while a field's text fails parseSingleKey, and
 * reads it back at start-up.
 */
#include "ui/last_valid_keys.h"

#include "ui/settings_bridge.h"

#include <QSettings>

namespace {

QString lastValidPath(const char* key) { return QStringLiteral("lastValid/") + QLatin1String(key); }

}  // namespace

QString lastValidKeyText(QSettings& settings, const char* key, const QString& fallback) {
    const QString kept = settings.value(lastValidPath(key)).toString();
    if (parseSingleKey(kept)) return kept;
    return parseSingleKey(fallback) ? fallback : QString();
}

void keepLastValidKeyText(QSettings& settings, const char* key, const QString& fieldText, const QString& inForce) {
    // Field "F99" with "F8" in force stores F8; a field that parses, or nothing valid in force,
    // removes it.
    if (parseSingleKey(fieldText) || !parseSingleKey(inForce))
        settings.remove(lastValidPath(key));
    else
        settings.setValue(lastValidPath(key), inForce);
}
