/*
 * Turns a KeyListParseResult into tooltip text. why() gives one reason per invalid entry, and
 * invalidEntryLines ends each reason with a full stop and joins them line by line. The two note
 * functions add what is in force, and they return an empty string when the field is fine.
 */
#include "ui/key_field_notes.h"

#include <QStringList>

namespace {

// noKey falls to the shared tail, which tells an empty entry from one holding only modifiers.
QString why(const InvalidKeyEntry& invalid) {
    switch (invalid.fault) {
        case KeyEntryFault::notAKeyName:
            return QStringLiteral("%1 is not a key name").arg(invalid.word);
        case KeyEntryFault::twoKeys:
            return QStringLiteral("\"%1\" names two keys; separate them by a comma").arg(invalid.entry);
        case KeyEntryFault::noKey:
            break;
    }
    if (invalid.entry.isEmpty()) return QStringLiteral("An empty entry between two commas names no key");
    return QStringLiteral("\"%1\" names no key, only modifiers").arg(invalid.entry);
}

}  // namespace

QString invalidEntryLines(const KeyListParseResult& result) {
    QStringList lines;
    for (const InvalidKeyEntry& invalid : result.invalidEntries) lines << why(invalid) + QLatin1Char('.');
    return lines.join(QLatin1Char('\n'));
}

QString singleKeyFieldNote(const KeyListParseResult& result, const QString& inForce) {
    QString reasons = invalidEntryLines(result);
    if (reasons.isEmpty()) {
        // "F1" gives no reasons and one key, so no note. "F1, F2" gives no reasons but two keys,
        // so the "One key only" line.
        if (result.keys.size() == 1) return {};
        reasons = result.keys.empty() ? QStringLiteral("No key given.")
                                      : QStringLiteral("One key only: this field takes a single key.");
    }
    const QString used = inForce.isEmpty() ? QStringLiteral("No key is in use until one parses.")
                                           : QStringLiteral("In use meanwhile: %1").arg(inForce);
    return reasons + QLatin1Char('\n') + used;
}

QString keyListNote(const KeyListParseResult& result) {
    // Decided by hasInvalidEntry alone, so an empty list gets no note.
    if (!result.hasInvalidEntry) return {};
    return invalidEntryLines(result) + QStringLiteral("\nThese entries are ignored; the others are in use.");
}
