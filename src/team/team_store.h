// The teams in the settings store, in a group of their own ("teams"), apart
// from the main window's eighteen keys and the layout group. Written only when
// the player changes something; read at start-up.
#pragma once

#include "team/team.h"

class QSettings;

Teams loadTeams(QSettings& settings);
// Writes the whole group afresh.
void saveTeams(QSettings& settings, const Teams& teams);
