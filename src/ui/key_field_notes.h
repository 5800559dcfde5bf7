// What a red key field tells the player in its tooltip: which entries are
// wrong and why, and what is in force meanwhile. A field that parses has no
// tooltip.
#pragma once

#include "keys/key_parser.h"

#include <QString>

// One line per dropped entry: "F99 is not a key name".
QString invalidEntryLines(const KeyListParseResult& result);

// The tooltip of a single-key field (pause or forward key); `inForce` is the
// text of the key in force, empty when no key is.
QString singleKeyFieldNote(const KeyListParseResult& result, const QString& inForce);

// The tooltip of a key list editor: its valid entries are in force.
QString keyListNote(const KeyListParseResult& result);
