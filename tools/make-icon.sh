#!/usr/bin/env bash
# Renders the program icon from its drawing, resources/icon/herdcaller.mvg
# (ImageMagick's vector format), into
#   resources/icon/herdcaller.png  256 x 256, the window icon of builds without
#                                  executable icons (a Qt resource);
#   resources/icon/herdcaller.ico  16 to 256 px, for the Windows executable's
#                                  icon resource.
# Both results are kept in the repository, so a build never needs ImageMagick;
# run this again after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")/../resources/icon"

if ! command -v convert >/dev/null; then
  echo "make-icon: ImageMagick's convert is missing; installing imagemagick" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
fi

# No time stamps in the files: the same drawing gives the same bytes.
strip=(-strip -define png:exclude-chunks=date,time)
convert -background none mvg:herdcaller.mvg "${strip[@]}" PNG32:herdcaller.png
convert herdcaller.png -define icon:auto-resize=256,128,64,48,32,24,16 herdcaller.ico
echo "make-icon: wrote resources/icon/herdcaller.png and resources/icon/herdcaller.ico"
