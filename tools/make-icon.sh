#!/usr/bin/env bash
# make-icon.sh
#
# Renders the program icon from its drawing, resources/icon/herdcaller.mvg
# (ImageMagick's vector format), into
#   resources/icon/herdcaller.png  256 x 256, the window icon of builds without
#                                  executable icons (a Qt resource);
#   resources/icon/herdcaller.ico  16 to 256 px, for the Windows executable's
#                                  icon resource;
# and the tray's look while broadcasting is paused, herdcaller-paused.mvg, into
#   resources/icon/herdcaller-paused.png  256 x 256 (a Qt resource).
# Both results are kept in the repository, so a build never needs ImageMagick;
# run this again after changing the drawing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

hc_require icon
cd "$HC_REPO_DIR/resources/icon"

# No time stamps in the files: the same drawing gives the same bytes.
# shellcheck disable=SC2054 # the commas belong to ImageMagick's option
strip=(-strip -define png:exclude-chunks=date,time)
convert -background none mvg:herdcaller.mvg "${strip[@]}" PNG32:herdcaller.png
convert herdcaller.png -define icon:auto-resize=256,128,64,48,32,24,16 herdcaller.ico
convert -background none mvg:herdcaller-paused.mvg "${strip[@]}" PNG32:herdcaller-paused.png
hc_say "wrote resources/icon/herdcaller.png, herdcaller.ico and herdcaller-paused.png"
