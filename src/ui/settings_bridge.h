// From the form to the shared broadcast settings that the hooks and the
// delivery read. The key fields are parsed and stored as soon as they change;
// the check boxes, the list mode and the forward key are published by the
// main window's timer (MainWindow::publishSettings).
#pragma once

#include "settings/broadcast_settings.h"
#include "keys/key_spec.h"

#include <Qt>
#include <optional>

class QString;
class QWidget;
namespace Ui {
class UI;
}

// Colours a widget's text in every colour group: QPalette::Text for editors,
// QPalette::WindowText for labels.
void setTextColour(QWidget* widget, Qt::GlobalColor colour);

// The key of a single-key field: its text must hold exactly one entry and that
// entry must parse. Anything else (empty, two keys, a bare modifier word)
// answers nothing, so a half-typed key never replaces a working one.
std::optional<KeySpec> parseSingleKey(const QString& text);

// What the form's check boxes and radio buttons say, as the rules read it.
FeatureSwitches formFeatureSwitches(const Ui::UI& form);
ProgramOptions formProgramOptions(const Ui::UI& form, const KeySpec& forwardKey);
