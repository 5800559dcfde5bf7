/*
 * Resolves the chosen team's key-map text against that team and publishes the maps that resolved.
 */
#include "keymaps/team_key_maps.h"

#include "keymaps/key_map_publish.h"
#include "team/team_run.h"

KeyMapResolution currentTeamKeyMaps() {
    const Team* team = currentTeam(teamRun().teams);
    return team ? resolveKeyMapText(team->keyMaps, team) : KeyMapResolution{};
}

void publishCurrentTeamKeyMaps() { publishKeyMaps(currentTeamKeyMaps().maps); }
