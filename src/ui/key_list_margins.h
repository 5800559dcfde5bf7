// The "?" button of the key lists sits over the top right corner of both list
// editors (its place is fixed with the rest of the form). The editors keep
// their text clear of it with a margin inside, never by moving a widget.
#pragma once

class QPlainTextEdit;
class QWidget;

// A right margin inside `editor` wide enough that no text is drawn under
// `button`, a sibling that overlaps it. Nothing changes when they do not meet.
void keepTextClearOf(QPlainTextEdit& editor, const QWidget& button);
