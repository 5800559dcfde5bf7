// The window layouts' choices in the settings store: the same QSettings store
// as the form's eighteen keys, in a group of its own ("windowLayout"), which
// is written only once the player changes something in the "Window layout"
// window. A player who never opens it finds the store as it always was.
#pragma once

#include "layout/layout_options.h"
#include "layout/swap_keys.h"
#include "team/team.h"

#include <QString>
#include <QStringList>

class QSettings;

// control F1 to control F5 for the first five slots, nothing for the others.
QStringList defaultSwapKeyTexts();

struct LayoutChoices {
    bool enabled = false;  // off until the player turns it on
    LayoutOptions options;
    // One per slot, in the key fields' syntax.
    QStringList swapKeyTexts = defaultSwapKeyTexts();
    friend bool operator==(const LayoutChoices&, const LayoutChoices&) = default;
};

inline const QString layoutSettingsGroup = QStringLiteral("windowLayout");

LayoutChoices loadLayoutChoices(QSettings& settings);
void saveLayoutChoices(QSettings& settings, const LayoutChoices& choices);

// The choices with a team's layout and swap keys in force: its layout and
// monitor when it names a layout, its swap keys for the slots it gives.
// Whether layouts are on stays the player's; a team that names nothing
// changes nothing.
LayoutChoices withTeamLayout(LayoutChoices choices, const TeamLayout& layout);

// The swap keys as the hook reads them: each slot's text through the key
// fields' parser; entries that do not parse are left out.
SwapKeyTable parseSwapKeys(const QStringList& texts);
