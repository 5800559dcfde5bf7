// The chosen team's key maps put in force: resolved against the team and
// published for the hooks. Called on the GUI thread whenever they may have
// changed: at start-up, after the teams are stored, after a switch of team.
#pragma once

#include "keymaps/key_map_resolve.h"

// The chosen team's key maps with their problems; none without a team.
KeyMapResolution currentTeamKeyMaps();
// Publishes them; without a team, or with no map that resolves, an empty list:
// the broadcast as always.
void publishCurrentTeamKeyMaps();
